// WebVideo's JavaScript side: the module's word to the page's video maker (index.html's
// window.pellumPage): the link's span to make at once, and a span's frames and music.
mergeInto(LibraryManager.library, {
  pageVideoRequest__sig: 'viiiii',
  pageVideoRequest: function(startMs, fps, frames, width, height) {
    if (window.pellumPage) {
      window.pellumPage.videoRequested({startMs: startMs, fps: fps, frames: frames, width: width, height: height});
    }
  },

  // frameBytes: the size of each frame's pixels, which pixels(pointer) views in the module's
  // memory; musicFirst and musicFrames count frames of the mix at musicRate; gain is the channel's.
  pageVideoSpan__sig: 'viiddid',
  pageVideoSpan: function(frames, frameBytes, musicFirst, musicFrames, musicRate, gain) {
    Module.pellumVideoSpan = {
      frames: frames, musicFirst: musicFirst, musicFrames: musicFrames, musicRate: musicRate, gain: gain,
      pixels: function(pointer) { return HEAPU8.subarray(pointer, pointer + frameBytes); }
    };
  },
});
