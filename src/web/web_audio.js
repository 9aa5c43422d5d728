// WebAudio's JavaScript side: the music fetched as a stream, decoded by the module's Vorbis
// decoder as its bytes arrive, and played through the browser's Web Audio API in pieces
// scheduled back to back; its state in Module.pellumAudio, read by web_audio.cpp once per frame.
// When the music heard reaches what has arrived, the clock holds (waiting) until a few more
// seconds are there, as a video player does while buffering.
mergeInto(LibraryManager.library, {
  $musicStream: {
    // Seconds decoded before the show may start, and before it goes on after waiting.
    startSeconds: 2,
    resumeSeconds: 3,
    // Pieces are scheduled this far ahead of what is heard, each at most this long.
    aheadSeconds: 8,
    pieceSeconds: 2,

    // Adds decoded samples (one Float32Array per channel) to the music held, growing its
    // arrays by doubling.
    append: function(audio, part) {
      var count = part.samples.length ? part.samples[0].length : 0;
      if (!count) return;
      if (!audio.pcm.length) {
        audio.rate = part.rate;
        for (var c = 0; c < part.channels; ++c) audio.pcm.push(new Float32Array(part.rate * 16));
      }
      if (audio.frames + count > audio.pcm[0].length) {
        var size = Math.max(audio.pcm[0].length * 2, audio.frames + count);
        audio.pcm = audio.pcm.map(function(old) {
          var grown = new Float32Array(size);
          grown.set(old.subarray(0, audio.frames));
          return grown;
        });
      }
      for (var c = 0; c < audio.pcm.length; ++c) audio.pcm[c].set(part.samples[c], audio.frames);
      audio.frames += count;
    },

    // The whole music, once it has all arrived, as the video maker and the tests read it.
    complete: function(audio) {
      audio.complete = true;
      if (audio.frames) {
        var frames = audio.frames, pcm = audio.pcm.map(function(channel) { return channel.subarray(0, frames); });
        audio.buffer = {sampleRate: audio.rate, numberOfChannels: pcm.length, length: frames,
                        duration: frames / audio.rate, getChannelData: function(c) { return pcm[c]; }};
      } else audio.failed = true;
      audio.completed();
      musicStream.moreArrived(audio);
    },

    // Decoding goes on in tasks of about this many milliseconds (and slices of this many
    // bytes, about 0.4 s of music), so that the page answers between them however fast the
    // bytes come, also on a phone's slower CPU.
    taskMs: 3,
    sliceBytes: 8192,

    // A promise kept in a task of its own, soon (a message, without a timer's delay).
    nextTask: function() {
      if (!musicStream.channel) {
        musicStream.channel = new MessageChannel();
        musicStream.queued = [];
        musicStream.channel.port1.onmessage = function() { musicStream.queued.shift()(); };
      }
      return new Promise(function(resolve) {
        musicStream.queued.push(resolve);
        musicStream.channel.port2.postMessage(0);
      });
    },

    // Fetches the music and feeds each part of it to the decoder as it comes.
    fetch: function(audio, address, path) {
      var decoder = Module.pellumVorbisStream;
      decoder.open();
      function arrive(bytes) {
        audio.bytes += bytes.length;
        musicStream.append(audio, decoder.feed(bytes));
        musicStream.moreArrived(audio);
      }
      // A part of the file, decoded in slices over as many tasks as it takes.
      function decode(bytes) {
        var at = 0;
        function some() {
          var until = performance.now() + musicStream.taskMs;
          while (at < bytes.length && (at === 0 || performance.now() < until)) {
            var end = Math.min(bytes.length, at + musicStream.sliceBytes);
            arrive(bytes.subarray(at, end));
            at = end;
          }
          return at < bytes.length ? musicStream.nextTask().then(some) : undefined;
        }
        return musicStream.nextTask().then(some);
      }
      fetch(address).then(function(response) {
        if (!response.ok) throw new Error(path + ': HTTP ' + response.status);
        audio.totalBytes = Number(response.headers.get('Content-Length')) || 0;
        if (!response.body || !response.body.getReader)
          return response.arrayBuffer().then(function(bytes) { return decode(new Uint8Array(bytes)); });
        var reader = response.body.getReader();
        function next() {
          return reader.read().then(function(part) {
            if (part.done) return;
            return decode(part.value).then(next);
          });
        }
        return next();
      }).then(function() {
        decoder.close();
        musicStream.complete(audio);
      }).catch(function(error) {
        decoder.close();
        // What arrived before the network gave up is the music there is.
        console.warn('pellum: ' + (audio.frames ? 'the music stopped arriving: ' : 'cannot play the music: ') + error);
        musicStream.complete(audio);
      });
    },

    stopPieces: function(audio) {
      var pieces = audio.pieces;
      audio.pieces = [];
      pieces.forEach(function(piece) {
        try { piece.stop(); } catch (error) {}
      });
    },

    // The music stops being heard: audio.source tells 'ended' once every piece has really
    // stopped (at once when none plays).
    stopAll: function(audio) {
      var source = audio.source, left = audio.pieces.length;
      function ended() {
        if (--left <= 0) source.dispatchEvent(new Event('ended'));
      }
      if (!left) ++left, ended();
      audio.pieces.forEach(function(piece) { piece.addEventListener('ended', ended); });
      musicStream.stopPieces(audio);
    },

    // Schedules what has arrived after what is scheduled, up to aheadSeconds past what is
    // heard; a piece that would come too late (the music ran dry) makes the clock wait.
    schedule: function(audio) {
      if (!audio.playing || audio.silent || audio.waiting || !audio.context) return;
      var context = audio.context;
      var horizon = Math.floor((context.currentTime - audio.startAt + musicStream.aheadSeconds) * audio.rate);
      while (audio.scheduledTo < audio.frames && audio.scheduledTo < horizon) {
        var at = audio.startAt + audio.scheduledTo / audio.rate;
        if (audio.scheduledTo > audio.playedFrame && at < context.currentTime + 0.01) {
          musicStream.wait(audio, audio.scheduledTo);
          return;
        }
        var first = audio.scheduledTo;
        var end = Math.min(audio.frames, first + musicStream.pieceSeconds * audio.rate);
        var buffer = context.createBuffer(audio.pcm.length, end - first, audio.rate);
        for (var c = 0; c < audio.pcm.length; ++c) buffer.getChannelData(c).set(audio.pcm[c].subarray(first, end));
        var piece = context.createBufferSource();
        piece.buffer = buffer;
        piece.connect(audio.gain);
        piece.addEventListener('ended', function(event) {
          var i = audio.pieces.indexOf(event.target);
          event.target.disconnect();
          if (i < 0) return;
          audio.pieces.splice(i, 1);
          // The end of the music itself, heard.
          if (audio.complete && !audio.pieces.length && audio.scheduledTo >= audio.frames)
            audio.source.dispatchEvent(new Event('ended'));
        });
        piece.start(Math.max(at, 0));
        audio.pieces.push(piece);
        audio.scheduledTo = end;
      }
      // Heard to the end of what arrived, with nothing more to come yet.
      if (!audio.complete && audio.scheduledTo >= audio.frames &&
          context.currentTime - audio.startAt >= audio.scheduledTo / audio.rate)
        musicStream.wait(audio, audio.scheduledTo);
    },

    // Plays from positionMs; a position whose music has not arrived waits for it.
    playAt: function(audio, positionMs) {
      musicStream.stopPieces(audio);
      var frame = Math.floor(positionMs * audio.rate / 1000);
      if (!audio.complete && audio.frames < frame + musicStream.startSeconds * audio.rate) {
        musicStream.wait(audio, frame);
        return;
      }
      musicStream.setWaiting(audio, false);
      audio.startAt = audio.context.currentTime - positionMs / 1000;
      audio.scheduledTo = frame;
      audio.playedFrame = frame;
      musicStream.schedule(audio);
    },

    // The clock holds at frame (what is heard stops) until resumeSeconds past it have arrived.
    wait: function(audio, frame) {
      musicStream.stopPieces(audio);
      audio.heldMs = Math.floor(frame * 1000 / audio.rate);
      audio.lastMs = audio.heldMs;
      musicStream.setWaiting(audio, true);
    },

    setWaiting: function(audio, waiting) {
      if (audio.waiting === waiting) return;
      audio.waiting = waiting;
      if (waiting) audio.waits += 1;
      if (window.pellumPage && window.pellumPage.waitingForMusic) window.pellumPage.waitingForMusic(waiting);
    },

    moreArrived: function(audio) {
      if (!audio.playing || audio.silent || !audio.context) return;
      if (audio.waiting) {
        var frame = Math.floor(audio.heldMs * audio.rate / 1000);
        if (audio.complete || audio.frames >= frame + musicStream.resumeSeconds * audio.rate)
          musicStream.playAt(audio, audio.heldMs);
        return;
      }
      musicStream.schedule(audio);
    },

    // Pieces are scheduled ahead from the frames, and from a timer, which still runs (slower)
    // while the page is hidden and has no frames.
    keepScheduling: function(audio) {
      if (audio.timer) return;
      audio.timer = setInterval(function() {
        if (!audio.playing || audio.silent) {
          clearInterval(audio.timer);
          audio.timer = 0;
          return;
        }
        musicStream.schedule(audio);
      }, 500);
    },
  },

  // Decoding needs no running context. Where the module's decoder cannot read the file, or the
  // file cannot be had, the show runs without music. volume (0 to 1) is the show's, from the
  // module.
  musicLoad__deps: ['$musicStream'],
  musicLoad__sig: 'vid',
  musicLoad: function(url, volume) {
    var audio = Module.pellumAudio = {buffer: null, failed: false, context: null, pieces: [],
                                      startAt: 0, lastMs: 0, playing: false, silent: false,
                                      decoder: 'wasm', volume: volume, pcm: [], frames: 0, rate: 0,
                                      complete: false, bytes: 0, totalBytes: 0, scheduledTo: 0,
                                      waiting: false, heldMs: 0, waits: 0, timer: 0, playedFrame: 0,
                                      source: new EventTarget()};
    // Plays from positionMs as a seek does, without the player knowing (for the tests).
    audio.moveTo = function(positionMs) {
      audio.lastMs = positionMs;
      musicStream.playAt(audio, positionMs);
    };
    audio.whenComplete = new Promise(function(resolve) { audio.completed = resolve; });
    var path = UTF8ToString(url);
    musicStream.fetch(audio, window.pellumDataUrl ? window.pellumDataUrl(path) : path, path);
  },

  // 1 once the show may start (a couple of seconds decoded, or all there is), -1 once there is
  // no music to be had, else 0.
  musicState__deps: ['$musicStream'],
  musicState__sig: 'i',
  musicState: function() {
    var audio = Module.pellumAudio;
    if (!audio || audio.failed) return -1;
    return audio.complete || (audio.frames > 0 && audio.frames >= musicStream.startSeconds * audio.rate) ? 1 : 0;
  },

  musicComplete__sig: 'i',
  musicComplete: function() {
    var audio = Module.pellumAudio;
    return audio && audio.complete ? 1 : 0;
  },

  // Without music the show runs on the page's clock from where it stands, as the desktop's
  // --no-sound does, and the page says so in one line. The context, if any, is let go.
  musicWithout__deps: ['$musicStream'],
  musicWithout__sig: 'vi',
  musicWithout: function(why) {
    var audio = Module.pellumAudio;
    if (!audio || audio.silent) return;
    var reason = UTF8ToString(why);
    musicStream.stopAll(audio);
    musicStream.setWaiting(audio, false);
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

  musicPlay__deps: ['$musicStream'],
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
    if (audio.failed || !audio.frames) return 0;
    try {
      if (!audio.context) {
        // The page makes the context at the press itself, when it comes before the show can start.
        var page = window.pellumPage;
        var Context = window.AudioContext || window.webkitAudioContext;
        audio.context = (page && page.takeAudioContext && page.takeAudioContext()) || new Context();
        audio.gain = audio.context.createGain();
        audio.gain.gain.value = audio.volume;
        audio.gain.connect(audio.context.destination);
      }
      // A context that will not start may leave this pending or refuse it: the clock check
      // tells, so the answer itself only needs handling.
      Promise.resolve(audio.context.resume()).catch(function() {});
      audio.playedContextTime = audio.context.currentTime;
      audio.source = new EventTarget();
      musicStream.playAt(audio, 0);
      musicStream.keepScheduling(audio);
    } catch (error) {
      console.warn('pellum: ' + error);
      return 0;
    }
    return 1;
  },

  musicStop__deps: ['$musicStream'],
  musicStop__sig: 'v',
  musicStop: function() {
    var audio = Module.pellumAudio;
    if (!audio || !audio.playing) return;
    audio.playing = false;
    musicStream.setWaiting(audio, false);
    if (audio.silent) return;
    musicStream.stopAll(audio);
  },

  musicPlayFrom__deps: ['$musicStream'],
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
    if (!audio.frames || !audio.context) return;
    // The clock must move within a second of this play too, or the show goes on without music.
    audio.playedAt = performance.now();
    audio.playedContextTime = audio.context.currentTime;
    audio.clockMoved = false;
    Promise.resolve(audio.context.resume()).catch(function() {});
    if (!audio.playing) audio.source = new EventTarget();
    audio.playing = true;
    audio.lastMs = positionMs;
    musicStream.playAt(audio, positionMs);
    musicStream.keepScheduling(audio);
  },

  musicHoldAt__sig: 'vi',
  musicHoldAt: function(positionMs) {
    var audio = Module.pellumAudio;
    if (audio && !audio.playing) audio.lastMs = positionMs;
  },

  musicQuery__deps: ['$musicStream'],
  musicQuery__sig: 'viii',
  musicQuery: function(positionMs, left, right) {
    var audio = Module.pellumAudio;
    var levels = [0, 0];
    if (audio && audio.playing) {
      if (!audio.silent) musicStream.schedule(audio);
      var ms = audio.lastMs;
      if (audio.silent) ms = Math.floor(performance.now() - audio.pageStartMs);
      else if (!audio.waiting) {
        var context = audio.context;
        var latency = context.outputLatency || context.baseLatency || 0;
        ms = Math.floor((context.currentTime - audio.startAt - latency) * 1000);
      }
      if (ms > audio.lastMs) audio.lastMs = ms;
      // Without sound the levels are still the decoded music's, where there is any: the
      // picture moves as it would with music.
      var block = 256;
      var first = audio.rate ? Math.floor(audio.lastMs * audio.rate / 1000 / block) * block : 0;
      for (var c = 0; c < 2 && c < audio.pcm.length; ++c) {
        var data = audio.pcm[c];
        var peak = 0;
        for (var i = first; i < first + block && i < audio.frames; ++i)
          peak = Math.max(peak, Math.abs(data[i]));
        levels[c] = Math.min(peak * audio.volume, 1);
      }
      if (audio.pcm.length == 1) levels[1] = levels[0];
    }
    if (audio) audio.levels = levels;
    HEAPF32[positionMs >> 2] = audio ? audio.lastMs : 0;
    HEAPF32[left >> 2] = levels[0];
    HEAPF32[right >> 2] = levels[1];
  },
});
