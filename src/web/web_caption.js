// WebCaption's JavaScript side: the line on screen handed to the page (index.html's
// window.pellumPage.caption), which puts it in its aria-live region.
mergeInto(LibraryManager.library, {
  pageCaption__sig: 'vi',
  pageCaption: function(line) {
    if (window.pellumPage && window.pellumPage.caption) window.pellumPage.caption(UTF8ToString(line));
  },
});
