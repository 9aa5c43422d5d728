// WebGreeting's JavaScript side: the greeting bytes the page keeps (pellumPage.linkGreeting,
// pellumPage.draftGreeting) copied into the module, and the module's verdict handed back.
// fromLink: 1 for the link's greeting, 0 for the Make your own panel's draft.
mergeInto(LibraryManager.library, {
  pageGreetingSize__sig: 'ii',
  pageGreetingSize: function(fromLink) {
    var page = window.pellumPage;
    var bytes = page && (fromLink ? page.linkGreeting : page.draftGreeting);
    return bytes ? bytes.length : -1;
  },

  pageGreetingCopy__sig: 'vii',
  pageGreetingCopy: function(fromLink, to) {
    var page = window.pellumPage;
    HEAPU8.set(fromLink ? page.linkGreeting : page.draftGreeting, to);
  },

  pageGreetingVerdict__sig: 'vii',
  pageGreetingVerdict: function(fromLink, refusal) {
    if (window.pellumPage) window.pellumPage.greetingVerdict(!!fromLink, UTF8ToString(refusal));
  },
});
