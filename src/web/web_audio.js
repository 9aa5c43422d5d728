// WebAudio's JavaScript side: the music fetched as a stream, decoded by the module's Vorbis
// decoder as its bytes arrive, and played through the browser's Web Audio API in pieces
// scheduled back to back; its state in Module.pellumAudio, read by web_audio.cpp once per frame.
// When the music heard reaches what has arrived, the clock holds (waiting) until a few more
// seconds are there, as a video player does while buffering; so it does at the bound the module
// sets (holdBefore) while the pictures of what comes next are still arriving.
mergeInto(LibraryManager.library, {
  $musicStream: {
    // Seconds decoded before the show may start, and before it goes on after waiting.
    startSeconds: 2,
    resumeSeconds: 3,
    // Pieces are scheduled this far ahead of what is heard, each at most this long.
    aheadSeconds: 8,
    pieceSeconds: 2,

    // The decoded music is held in blocks of this many frames, one Float32Array per channel
    // each, so that it grows without copying what it holds.
    blockFrames: 65536,

    // Adds decoded samples (one Float32Array per channel) to the music held.
    append: function(audio, part) {
      var count = part.samples.length ? part.samples[0].length : 0;
      if (!count) return;
      if (!audio.rate) {
        audio.rate = part.rate;
        audio.channels = part.channels;
      }
      var size = musicStream.blockFrames, done = 0;
      while (done < count) {
        var at = audio.frames % size;
        if (at === 0) {
          var block = [];
          for (var c = 0; c < audio.channels; ++c) block.push(new Float32Array(size));
          audio.blocks.push(block);
        }
        var last = audio.blocks[audio.blocks.length - 1], take = Math.min(size - at, count - done);
        for (var c = 0; c < audio.channels; ++c) last[c].set(part.samples[c].subarray(done, done + take), at);
        done += take;
        audio.frames += take;
      }
    },

    // Frames first to end of one channel into target (a Float32Array of end - first).
    copyFrames: function(audio, channel, first, end, target) {
      var size = musicStream.blockFrames;
      for (var at = first; at < end;) {
        var block = audio.blocks[Math.floor(at / size)][channel], from = at % size;
        var take = Math.min(size - from, end - at);
        target.set(block.subarray(from, from + take), at - first);
        at += take;
      }
    },

    // The whole music, once it has all arrived, as the video maker and the tests read it (each
    // channel put together when first asked for).
    complete: function(audio) {
      audio.complete = true;
      if (audio.frames) {
        var frames = audio.frames, joined = [];
        audio.buffer = {sampleRate: audio.rate, numberOfChannels: audio.channels, length: frames,
                        duration: frames / audio.rate, getChannelData: function(c) {
                          if (!joined[c]) {
                            joined[c] = new Float32Array(frames);
                            musicStream.copyFrames(audio, c, 0, frames, joined[c]);
                          }
                          return joined[c];
                        }};
      } else audio.failed = true;
      audio.completed();
      musicStream.moreArrived(audio);
    },

    // The frames before this one may be heard: the last of them ends before the module's bound.
    limitFrame: function(audio) {
      return isFinite(audio.limitMs) ? Math.max(0, Math.ceil(audio.limitMs * audio.rate / 1000) - 1) : Infinity;
    },
    available: function(audio) { return Math.min(audio.frames, musicStream.limitFrame(audio)); },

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
      // The stream of one answer, part after part; skip: bytes at its start that came before.
      function stream(response, skip) {
        if (!response.ok) throw new Error(path + ': HTTP ' + response.status);
        if (!response.body || !response.body.getReader)
          return response.arrayBuffer().then(function(bytes) { return decode(new Uint8Array(bytes).subarray(skip)); });
        var reader = response.body.getReader();
        function next() {
          return reader.read().then(function(part) {
            if (part.done) return;
            var bytes = part.value.subarray(Math.min(skip, part.value.length));
            skip -= part.value.length - bytes.length;
            return decode(bytes).then(next);
          });
        }
        return next();
      }
      function whole(response) {
        audio.totalBytes = Number(response.headers.get('Content-Length')) || 0;
        return stream(response, 0);
      }
      // The page's early request for the first seconds (or the whole file, where the host
      // ignored the range); the rest is asked for once the first frame's files have come.
      var early = window.pellumEarlyFetch && window.pellumEarlyFetch(path);
      (early ? early.then(function(answer) {
        if (answer.whole) return whole(answer.whole);
        var total = Number((/\/(\d+)$/.exec(answer.range || '') || [])[1]) || 0;
        audio.totalBytes = total;
        var from = answer.head.length;
        return decode(answer.head).then(function() {
          if (total && from >= total) return;
          return new Promise(function(resolve) { window.pellumAfterFirstFiles(resolve); }).then(function() {
            return fetch(address, {headers: {Range: 'bytes=' + from + '-'}});
          }).then(function(response) {
            // Nothing past the first bytes (a file of no more, its length untold), or a whole
            // file instead of the rest, whose first bytes are there already.
            if (response.status === 416) return;
            return stream(response, response.status === 206 ? 0 : from);
          });
        });
      }) : fetch(address).then(whole)).then(function() {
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
      var available = musicStream.available(audio);
      while (audio.scheduledTo < available && audio.scheduledTo < horizon) {
        var at = audio.startAt + audio.scheduledTo / audio.rate;
        if (audio.scheduledTo > audio.playedFrame && at < context.currentTime + 0.01) {
          musicStream.wait(audio, audio.scheduledTo);
          return;
        }
        var first = audio.scheduledTo;
        var end = Math.min(available, first + musicStream.pieceSeconds * audio.rate);
        var buffer = context.createBuffer(audio.channels, end - first, audio.rate);
        for (var c = 0; c < audio.channels; ++c) musicStream.copyFrames(audio, c, first, end, buffer.getChannelData(c));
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
      // Heard to the end of what arrived (or of the bound), with more to come.
      if ((!audio.complete || available < audio.frames) && audio.scheduledTo >= available &&
          context.currentTime - audio.startAt >= audio.scheduledTo / audio.rate)
        musicStream.wait(audio, audio.scheduledTo);
    },

    // Plays from positionMs; a position whose music has not arrived waits for it.
    playAt: function(audio, positionMs) {
      musicStream.stopPieces(audio);
      var frame = Math.floor(positionMs * audio.rate / 1000);
      if (frame >= musicStream.limitFrame(audio) ||
          (!audio.complete && audio.frames < frame + musicStream.startSeconds * audio.rate)) {
        musicStream.wait(audio, frame);
        return;
      }
      musicStream.setWaiting(audio, null);
      audio.startAt = audio.context.currentTime - positionMs / 1000;
      audio.scheduledTo = frame;
      audio.playedFrame = frame;
      musicStream.schedule(audio);
    },

    // The clock holds at frame (what is heard stops) until resumeSeconds past it have arrived,
    // and the bound lets it on; before the bound, where frame is past it.
    wait: function(audio, frame) {
      musicStream.stopPieces(audio);
      audio.heldMs = Math.floor(frame * 1000 / audio.rate);
      audio.lastMs = Math.min(audio.heldMs, audio.limitMs - 1);
      musicStream.setWaiting(audio, frame >= musicStream.limitFrame(audio) ? 'pictures' : 'music');
    },

    // waitingFor: 'music', 'pictures', or null once the show goes on.
    setWaiting: function(audio, waitingFor) {
      if (audio.waitingFor === waitingFor) return;
      if (waitingFor && !audio.waiting) audio.waits += 1;
      audio.waitingFor = waitingFor;
      audio.waiting = !!waitingFor;
      if (window.pellumPage && window.pellumPage.waitingFor) window.pellumPage.waitingFor(waitingFor);
    },

    moreArrived: function(audio) {
      if (!audio.playing || audio.silent || !audio.context) return;
      if (audio.waiting) {
        var frame = Math.floor(audio.heldMs * audio.rate / 1000);
        if (frame < musicStream.limitFrame(audio) &&
            (audio.complete || audio.frames >= frame + musicStream.resumeSeconds * audio.rate))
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
                                      decoder: 'wasm', volume: volume, blocks: [], channels: 0, frames: 0,
                                      rate: 0, complete: false, bytes: 0, totalBytes: 0, scheduledTo: 0,
                                      waiting: false, waitingFor: null, heldMs: 0, waits: 0, timer: 0,
                                      playedFrame: 0, limitMs: Infinity,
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
    musicStream.setWaiting(audio, null);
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
    musicStream.setWaiting(audio, null);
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
    if (audio && !audio.playing) audio.lastMs = Math.min(positionMs, audio.limitMs - 1);
  },

  musicHoldBefore__deps: ['$musicStream'],
  musicHoldBefore__sig: 'vi',
  musicHoldBefore: function(positionMs) {
    var audio = Module.pellumAudio;
    var limitMs = positionMs === 2147483647 ? Infinity : positionMs;
    if (!audio || audio.limitMs === limitMs) return;
    audio.limitMs = limitMs;
    musicStream.moreArrived(audio);
  },

  musicQuery__deps: ['$musicStream'],
  musicQuery__sig: 'viii',
  musicQuery: function(positionMs, left, right) {
    var audio = Module.pellumAudio;
    var levels = [0, 0];
    if (audio && audio.playing) {
      if (!audio.silent) musicStream.schedule(audio);
      var ms = audio.lastMs;
      if (audio.silent) {
        // The page's clock holds at the bound as the music's does.
        ms = Math.floor(performance.now() - audio.pageStartMs);
        var held = ms >= audio.limitMs;
        if (held) {
          ms = audio.lastMs = audio.limitMs - 1;
          audio.pageStartMs = performance.now() - ms;
        }
        musicStream.setWaiting(audio, held ? 'pictures' : null);
      } else if (!audio.waiting) {
        var context = audio.context;
        var latency = context.outputLatency || context.baseLatency || 0;
        ms = Math.floor((context.currentTime - audio.startAt - latency) * 1000);
      }
      if (ms > audio.lastMs) audio.lastMs = ms;
      // Without sound the levels are still the decoded music's, where there is any: the
      // picture moves as it would with music.
      var block = 256;
      var first = audio.rate ? Math.floor(audio.lastMs * audio.rate / 1000 / block) * block : 0;
      var size = musicStream.blockFrames;
      for (var c = 0; c < 2 && c < audio.channels; ++c) {
        var peak = 0;
        // The block of 256 lies in one block of the music (256 divides its size).
        var data = first < audio.frames ? audio.blocks[Math.floor(first / size)][c] : null;
        for (var i = first; data && i < first + block && i < audio.frames; ++i)
          peak = Math.max(peak, Math.abs(data[i % size]));
        levels[c] = Math.min(peak * audio.volume, 1);
      }
      if (audio.channels == 1) levels[1] = levels[0];
    }
    if (audio) audio.levels = levels;
    HEAPF32[positionMs >> 2] = audio ? audio.lastMs : 0;
    HEAPF32[left >> 2] = levels[0];
    HEAPF32[right >> 2] = levels[1];
  },
});
