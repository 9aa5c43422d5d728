// WebPage's JavaScript side: the module's word to the page around the show (index.html's
// window.pellumPage), and the title.
mergeInto(LibraryManager.library, {
  // The numbers of WebPage::ShowState, handed over before the first state is told; the page
  // knows the states only by these names.
  pageShowStates__sig: 'viiii',
  pageShowStates: function(ready, running, over, failed) {
    if (window.pellumPage) window.pellumPage.states = {ready: ready, running: running, over: over, failed: failed};
  },

  pageState__sig: 'vi',
  pageState: function(showState) {
    if (window.pellumPage) window.pellumPage.showState(showState);
  },

  pageFailure__sig: 'vi',
  pageFailure: function(line) {
    if (window.pellumPage) window.pellumPage.failed(UTF8ToString(line));
  },

  pageFrameDrawn__sig: 'v',
  pageFrameDrawn: function() {
    if (window.pellumPage) window.pellumPage.frameDrawn();
  },

  pageTitle__sig: 'vi',
  pageTitle: function(title) { document.title = UTF8ToString(title); },
});
