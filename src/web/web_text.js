// WebText's JavaScript side: the browser's Canvas 2D text as the module's text stack. Lines are
// measured and drawn with the show's handwriting face and the Cyrillic and Greek faces as
// webfonts (subsets served from fonts/), then the browser's own faces and emoji. The webfonts
// are fetched only for a greeting that needs them: a link's greeting holds the module's start
// until they are in; the default show fetches none.
mergeInto(LibraryManager.library, {
  $pellumText: {
    faces: [['Pellum Hand', 'fonts/hand.woff2'], ['Pellum Cyrillic', 'fonts/cyrillic.woff2'],
            ['Pellum Greek', 'fonts/greek.woff2']],
    families: '"Pellum Hand", "Pellum Cyrillic", "Pellum Greek", sans-serif',
    emUnits: 22.5,          // the handwriting face's em in text units, as in its atlas
    measureScale: 8,        // pixels per text unit to measure at
    loading: null,
    canvas: null,
    picture: null,          // the last line drawn: its ImageData

    // Whether a text has a character beyond the face's: Latin-1, Latin Extended-A and the
    // typographic quotes, dashes and ellipsis (as the module's face; a wider test only fetches more).
    needsStack: function(text) {
      return /[^\u0000-\u017F\u2013\u2014\u2018-\u201E\u2026\u2039\u203A]/.test(text);
    },

    load: function() {
      if (!pellumText.loading) {
        pellumText.loading = Promise.all(pellumText.faces.map(function(face) {
          var font = new FontFace(face[0], 'url(' + face[1] + ')');
          document.fonts.add(font);
          // A face that cannot be fetched leaves its characters to the browser's faces.
          return font.load().catch(function() {});
        }));
      }
      return pellumText.loading;
    },

    context: function(pixelsPerUnit) {
      if (!pellumText.canvas) pellumText.canvas = document.createElement('canvas');
      var context = pellumText.canvas.getContext('2d', {willReadFrequently: true});
      context.font = (pellumText.emUnits * pixelsPerUnit) + 'px ' + pellumText.families;
      return context;
    },

    // Right to left when the first strong character is of a right-to-left script.
    rightToLeft: function(text) {
      var strong = text.match(/[\p{L}\p{Nl}]/u);
      return !!strong && /[\p{Script=Hebrew}\p{Script=Arabic}\p{Script=Syriac}\p{Script=Thaana}\p{Script=Nko}]/u
        .test(strong[0]);
    },
  },
  $pellumText__postset:
    'addOnPreRun(function() {' +
    '  var page = window.pellumPage;' +
    '  var bytes = page && page.linkGreeting;' +
    '  if (!bytes || !pellumText.needsStack(new TextDecoder().decode(bytes))) return;' +
    '  addRunDependency("pellum-text-faces");' +
    '  pellumText.load().then(function() { removeRunDependency("pellum-text-faces"); });' +
    '});',

  // Writes the line's width in text units and 1 when it reads right to left at out (a float,
  // then an int).
  pageTextMeasure__deps: ['$pellumText'],
  pageTextMeasure__sig: 'vii',
  pageTextMeasure: function(line, out) {
    var text = UTF8ToString(line);
    // A draft that needs the faces fetches them for the lines after this one.
    pellumText.load();
    var context = pellumText.context(pellumText.measureScale);
    var rtl = pellumText.rightToLeft(text);
    context.direction = rtl ? 'rtl' : 'ltr';
    HEAPF32[out >> 2] = context.measureText(text).width / pellumText.measureScale;
    HEAP32[(out >> 2) + 1] = rtl ? 1 : 0;
  },

  // Draws the line in white into the page's own canvas, its pen point (the logical left end on
  // the baseline) moved by the offsets, and writes width, height, originX, originY (ints) at
  // out; 0 when the canvas cannot be that large.
  pageTextDraw__deps: ['$pellumText'],
  pageTextDraw__sig: 'iifffi',
  pageTextDraw: function(line, pixelsPerUnit, offsetX, offsetY, out) {
    var text = UTF8ToString(line);
    var context = pellumText.context(pixelsPerUnit);
    var rtl = pellumText.rightToLeft(text);
    context.direction = rtl ? 'rtl' : 'ltr';
    context.textAlign = 'left';
    context.textBaseline = 'alphabetic';
    var m = context.measureText(text);
    var originX = Math.ceil(Math.max(0, m.actualBoundingBoxLeft)) + 1;
    var originY = Math.ceil(Math.max(0, m.actualBoundingBoxAscent)) + 1;
    var width = Math.max(originX + 1, Math.ceil(originX + offsetX + Math.max(m.width, m.actualBoundingBoxRight)) + 1);
    var height = Math.max(originY + 1, Math.ceil(originY + offsetY + Math.max(0, m.actualBoundingBoxDescent)) + 1);
    if (width > 16384 || height > 16384) return 0;
    // Resizing clears the canvas and its state.
    pellumText.canvas.width = width;
    pellumText.canvas.height = height;
    context = pellumText.context(pixelsPerUnit);
    context.direction = rtl ? 'rtl' : 'ltr';
    context.textAlign = 'left';
    context.textBaseline = 'alphabetic';
    context.fillStyle = '#ffffff';
    context.fillText(text, originX + offsetX, originY + offsetY);
    pellumText.picture = context.getImageData(0, 0, width, height);
    HEAP32[out >> 2] = width;
    HEAP32[(out >> 2) + 1] = height;
    HEAP32[(out >> 2) + 2] = originX;
    HEAP32[(out >> 2) + 3] = originY;
    return 1;
  },

  // Copies the last line drawn to `to`, premultiplied as the text program reads it.
  pageTextCopy__deps: ['$pellumText'],
  pageTextCopy__sig: 'vi',
  pageTextCopy: function(to) {
    var from = pellumText.picture.data;
    for (var i = 0; i < from.length; i += 4) {
      var a = from[i + 3];
      HEAPU8[to + i] = Math.round(from[i] * a / 255);
      HEAPU8[to + i + 1] = Math.round(from[i + 1] * a / 255);
      HEAPU8[to + i + 2] = Math.round(from[i + 2] * a / 255);
      HEAPU8[to + i + 3] = a;
    }
    pellumText.picture = null;
  },
});
