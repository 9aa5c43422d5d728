// WebVorbis' JavaScript side: Module.pellumDecodeWasm, which copies the file into the module,
// has web_vorbis.cpp decode it and copies the samples out into an AudioBuffer; and
// Module.pellumVorbisStream, which does the same for each part of the file as it arrives.
mergeInto(LibraryManager.library, {
  defineDecoder__deps: ['malloc', 'free'],
  defineDecoder__sig: 'v',
  defineDecoder: function() {
    Module.pellumDecodeWasm = function(arrayBuffer) {
      var bytes = new Uint8Array(arrayBuffer);
      var pointer = Module._malloc(bytes.length);
      HEAPU8.set(bytes, pointer);
      var frames = Module._pellumDecodeVorbis(pointer, bytes.length);
      Module._free(pointer);
      if (frames <= 0) throw new Error('the wasm decoder cannot read the music');
      var channels = Module._pellumVorbisChannels();
      var rate = Module._pellumVorbisRate();
      // createBuffer of an offline context: AudioBuffer's own constructor is newer.
      var Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
      var buffer = new Offline(channels, 1, rate).createBuffer(channels, frames, rate);
      for (var c = 0; c < channels; ++c) {
        var samples = HEAPF32.subarray(Module._pellumVorbisSamples(c) >> 2,
                                       (Module._pellumVorbisSamples(c) >> 2) + frames);
        buffer.getChannelData(c).set(samples);
      }
      Module._pellumVorbisRelease();
      return buffer;
    };
    // open(), then feed(bytes) for each part in order: the samples decoded from it, one
    // Float32Array per channel (empty until the headers are whole), with the channels and the
    // rate; throws once the bytes are not Ogg Vorbis. close() lets the decoder go.
    Module.pellumVorbisStream = {
      open: function() { Module._pellumVorbisStreamOpen(); },
      feed: function(bytes) {
        var pointer = Module._malloc(bytes.length);
        HEAPU8.set(bytes, pointer);
        var frames = Module._pellumVorbisStreamFeed(pointer, bytes.length);
        Module._free(pointer);
        if (frames < 0) throw new Error('the wasm decoder cannot read the music');
        var channels = Module._pellumVorbisChannels(), samples = [];
        for (var c = 0; c < channels; ++c) {
          var first = Module._pellumVorbisSamples(c) >> 2;
          samples.push(HEAPF32.slice(first, first + frames));
        }
        Module._pellumVorbisTaken();
        return {channels: channels, rate: Module._pellumVorbisRate(), samples: samples};
      },
      close: function() { Module._pellumVorbisStreamClose(); }
    };
  },
});
