// WebLargeFont's JavaScript side: the large face's atlas fetched once, decoded by the browser
// (createImageBitmap, off the main thread, no premultiplied alpha) and held until the module
// uploads it into its texture's alpha. Module.pellumLargeFace: its state ('fetching',
// 'decoded', 'uploaded', 'failed'), when it was asked for and how long each step took (ms).
mergeInto(LibraryManager.library, {
  largeFontFetch__sig: 'viii',
  largeFontFetch: function(url, width, height) {
    if (Module.pellumLargeFace) return;
    var face = Module.pellumLargeFace = {state: 'fetching', askedAt: performance.now(), arrivedMs: null,
                                         decodedMs: null, uploadMs: null, bitmap: null};
    var path = UTF8ToString(url);
    fetch(window.pellumDataUrl ? window.pellumDataUrl(path) : path)
      .then(function(response) {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        return response.blob();
      })
      .then(function(blob) {
        face.arrivedMs = performance.now() - face.askedAt;
        return createImageBitmap(blob, {premultiplyAlpha: 'none', colorSpaceConversion: 'none'});
      })
      .then(function(bitmap) {
        if (bitmap.width != width || bitmap.height != height) {
          bitmap.close();
          throw new Error(bitmap.width + ' x ' + bitmap.height + ', not ' + width + ' x ' + height);
        }
        face.decodedMs = performance.now() - face.askedAt - face.arrivedMs;
        face.bitmap = bitmap;
        face.state = 'decoded';
      })
      .catch(function(error) {
        face.state = 'failed';
        console.warn('pellum: cannot load ' + path + ' (' + error + '): large text keeps the small face');
      });
  },

  largeFontState__sig: 'i',
  largeFontState: function() {
    var states = {fetching: 1, decoded: 2, failed: 3, uploaded: 4};
    return Module.pellumLargeFace ? states[Module.pellumLargeFace.state] : 0;
  },

  // Into the alpha texture the module has just made at the atlas's size, as its own alpha
  // textures are filled: rows top first, the alpha as it is. uploadMs: since the module began
  // making the texture (startedMs, emscripten_get_now's clock, which is performance.now).
  largeFontUpload__deps: ['$GL'],
  largeFontUpload__sig: 'vid',
  largeFontUpload: function(texture, startedMs) {
    var face = Module.pellumLargeFace, gl = GLctx;
    gl.activeTexture(gl.TEXTURE0);
    gl.bindTexture(gl.TEXTURE_2D, GL.textures[texture]);
    gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
    gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, gl.ALPHA, gl.UNSIGNED_BYTE, face.bitmap);
    gl.bindTexture(gl.TEXTURE_2D, null);
    face.bitmap.close();
    face.bitmap = null;
    face.uploadMs = performance.now() - startedMs;
    face.state = 'uploaded';
  },

  // For a GL whose textures cannot be that large: the face stays small.
  largeFontDrop__sig: 'v',
  largeFontDrop: function() {
    var face = Module.pellumLargeFace;
    face.bitmap.close();
    face.bitmap = null;
    face.state = 'failed';
  },
});
