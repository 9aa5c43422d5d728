// WebAudio's JavaScript side: the music fetched, decoded and played through the browser's Web
// Audio API, its state in Module.pellumAudio, read by web_audio.cpp once per frame.
mergeInto(LibraryManager.library, {
  // Decoding needs no running context: an offline one does it without a user gesture. Where the
  // browser cannot read Ogg Vorbis, the module's own decoder does (and always with ?decoder=wasm);
  // where neither can, the show runs without music. volume (0 to 1) is the show's, from the module.
  musicLoad__sig: 'vid',
  musicLoad: function(url, volume) {
    var audio = Module.pellumAudio = {buffer: null, failed: false, context: null, source: null,
                                      startAt: 0, lastMs: 0, playing: false, silent: false,
                                      decoder: null, volume: volume};
    var path = UTF8ToString(url);
    var forceWasm = new URLSearchParams(location.search).get('decoder') === 'wasm';
    var wasmDecode = function(bytes) {
      audio.decoder = 'wasm';
      return Module.pellumDecodeWasm(bytes);
    };
    var address = window.pellumDataUrl ? window.pellumDataUrl(path) : path;
    fetch(address)
      .then(function(response) {
        if (!response.ok) throw new Error(path + ': HTTP ' + response.status);
        return response.arrayBuffer();
      })
      .then(function(bytes) {
        if (forceWasm) return wasmDecode(bytes);
        audio.decoder = 'browser';
        var Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
        // A copy: decodeAudioData takes its bytes away, the fallback needs them.
        return new Promise(function(resolve, reject) {
          new Offline(2, 1, 44100).decodeAudioData(bytes.slice(0), resolve, reject);
        }).catch(function(error) {
          console.warn('pellum: the browser cannot decode the music (' + error + '); decoding it here');
          return wasmDecode(bytes);
        });
      })
      .then(function(buffer) { audio.buffer = buffer; })
      .catch(function(error) {
        audio.failed = true;
        console.warn('pellum: cannot play the music: ' + error);
      });
  },

  musicState__sig: 'i',
  musicState: function() {
    var audio = Module.pellumAudio;
    if (!audio || audio.failed) return -1;
    return audio.buffer ? 1 : 0;
  },

  // Without music the show runs on the page's clock from where it stands, as the desktop's
  // --no-sound does, and the page says so in one line. The context, if any, is let go.
  musicWithout__sig: 'vi',
  musicWithout: function(why) {
    var audio = Module.pellumAudio;
    if (!audio || audio.silent) return;
    var reason = UTF8ToString(why);
    if (audio.source) {
      try { audio.source.stop(); audio.source.disconnect(); } catch (error) {}
      audio.source = null;
    }
    if (audio.context) {
      var context = audio.context;
      audio.context = null;
      Promise.resolve().then(function() { return context.close(); }).catch(function() {});
    }
    audio.silent = true;
    audio.pageStartMs = performance.now() - audio.lastMs;
    console.warn('pellum: ' + reason.toLowerCase() + '; the show runs without music');
    if (window.pellumPage && window.pellumPage.withoutMusic) window.pellumPage.withoutMusic(reason);
  },

  // True once the music's clock has stood still for a second since play: no output device, or a
  // context that will not start.
  musicClockStuck__sig: 'i',
  musicClockStuck: function() {
    var audio = Module.pellumAudio;
    if (!audio || !audio.playing || audio.silent || audio.clockMoved) return 0;
    if (audio.context && audio.context.currentTime > audio.playedContextTime) {
      audio.clockMoved = true;
      return 0;
    }
    return performance.now() - audio.playedAt > 1000 ? 1 : 0;
  },

  musicPlay__sig: 'i',
  musicPlay: function() {
    var audio = Module.pellumAudio;
    if (!audio) return 0;
    audio.silent = false;
    audio.clockMoved = false;
    audio.playedAt = performance.now();
    audio.lastMs = 0;
    // Playing, from here on, whether what plays is the music or the page's clock.
    audio.playing = true;
    if (!audio.buffer) return 0;
    try {
      if (!audio.context) {
        var Context = window.AudioContext || window.webkitAudioContext;
        audio.context = new Context();
        audio.gain = audio.context.createGain();
        audio.gain.gain.value = audio.volume;
        audio.gain.connect(audio.context.destination);
      }
      // A context that will not start may leave this pending or refuse it: the clock check
      // tells, so the answer itself only needs handling.
      Promise.resolve(audio.context.resume()).catch(function() {});
      audio.source = audio.context.createBufferSource();
      audio.source.buffer = audio.buffer;
      audio.source.connect(audio.gain);
      audio.startAt = audio.context.currentTime;
      audio.playedContextTime = audio.startAt;
      audio.source.start(audio.startAt);
    } catch (error) {
      console.warn('pellum: ' + error);
      return 0;
    }
    return 1;
  },

  musicStop__sig: 'v',
  musicStop: function() {
    var audio = Module.pellumAudio;
    if (!audio || !audio.playing) return;
    audio.playing = false;
    if (audio.silent || !audio.source) return;
    audio.source.stop();
    audio.source.disconnect();
  },

  musicPlayFrom__sig: 'vi',
  musicPlayFrom: function(positionMs) {
    var audio = Module.pellumAudio;
    if (!audio) return;
    // Without music the page's clock goes on from the new position.
    if (audio.silent) {
      audio.pageStartMs = performance.now() - positionMs;
      audio.lastMs = positionMs;
      audio.playing = true;
      return;
    }
    if (!audio.buffer || !audio.context) return;
    // The clock must move within a second of this play too, or the show goes on without music.
    audio.playedAt = performance.now();
    audio.playedContextTime = audio.context.currentTime;
    audio.clockMoved = false;
    if (audio.playing) {
      audio.source.stop();
      audio.source.disconnect();
    }
    Promise.resolve(audio.context.resume()).catch(function() {});
    audio.source = audio.context.createBufferSource();
    audio.source.buffer = audio.buffer;
    audio.source.connect(audio.gain);
    var offset = positionMs / 1000;
    audio.startAt = audio.context.currentTime - offset;
    if (offset < audio.buffer.duration) audio.source.start(0, offset);
    audio.lastMs = positionMs;
    audio.playing = true;
  },

  musicHoldAt__sig: 'vi',
  musicHoldAt: function(positionMs) {
    var audio = Module.pellumAudio;
    if (audio && !audio.playing) audio.lastMs = positionMs;
  },

  musicQuery__sig: 'viii',
  musicQuery: function(positionMs, left, right) {
    var audio = Module.pellumAudio;
    var levels = [0, 0];
    if (audio && audio.playing) {
      var ms = 0;
      if (audio.silent) ms = Math.floor(performance.now() - audio.pageStartMs);
      else {
        var context = audio.context;
        var latency = context.outputLatency || context.baseLatency || 0;
        ms = Math.floor((context.currentTime - audio.startAt - latency) * 1000);
      }
      if (ms > audio.lastMs) audio.lastMs = ms;
      // Without sound the levels are still the decoded music's, where there is any: the
      // picture moves as it would with music.
      var buffer = audio.buffer;
      var block = 256;
      var first = buffer ? Math.floor(audio.lastMs * buffer.sampleRate / 1000 / block) * block : 0;
      for (var c = 0; buffer && c < 2 && c < buffer.numberOfChannels; ++c) {
        var data = buffer.getChannelData(c);
        var peak = 0;
        for (var i = first; i < first + block && i < data.length; ++i)
          peak = Math.max(peak, Math.abs(data[i]));
        levels[c] = Math.min(peak * audio.volume, 1);
      }
      if (buffer && buffer.numberOfChannels == 1) levels[1] = levels[0];
    }
    if (audio) audio.levels = levels;
    HEAPF32[positionMs >> 2] = audio ? audio.lastMs : 0;
    HEAPF32[left >> 2] = levels[0];
    HEAPF32[right >> 2] = levels[1];
  },
});
