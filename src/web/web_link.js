// WebLink's JavaScript side: the page's link (location.search) read for the module.
mergeInto(LibraryManager.library, {
  // The link's parameter as a new C string (freed by the caller), null when absent; an empty
  // string when present without a value.
  linkParameter__deps: ['malloc'],
  linkParameter__sig: 'ii',
  linkParameter: function(name) {
    var params = new URLSearchParams(location.search);
    var key = UTF8ToString(name);
    if (!params.has(key)) return 0;
    var value = params.get(key);
    var size = lengthBytesUTF8(value) + 1;
    var text = _malloc(size);
    stringToUTF8(value, text, size);
    return text;
  },
});
