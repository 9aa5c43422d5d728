// WebImages' JavaScript side: each image fetched, decoded by the browser and uploaded into an
// existing WebGL texture (emscripten's GL objects), with mipmaps; the count still to come and the
// textures loaded in Module.pellumImages.
mergeInto(LibraryManager.library, {
  imageLoad__deps: ['$GL'],
  imageLoad__sig: 'vii',
  imageLoad: function(texture, url) {
    var images = Module.pellumImages;
    if (!images) {
      images = Module.pellumImages = {pending: 0, failed: false, loaded: {}, leaving: false};
      // Leaving the page cuts the fetches still on their way: that is no failure to tell.
      window.addEventListener('pagehide', function() { images.leaving = true; });
    }
    var path = UTF8ToString(url);
    images.pending += 1;
    // The page's early fetch of the image, if it made one (its blob, or the HTTP status that
    // came instead); else the image's own.
    var early = window.pellumEarlyFetch && window.pellumEarlyFetch(path);
    (early || fetch(window.pellumDataUrl ? window.pellumDataUrl(path) : path).then(function(response) {
      return response.ok ? response.blob().then(function(blob) { return {blob: blob}; }) : {status: response.status};
    }))
      .then(function(answer) {
        if (!answer.blob) throw new Error('HTTP ' + answer.status);
        return answer.blob;
      })
      .then(function(blob) {
        return createImageBitmap(blob, {premultiplyAlpha: 'none', colorSpaceConversion: 'none'});
      })
      .then(function(bitmap) {
        var powerOfTwo = function(n) { return n > 0 && (n & (n - 1)) == 0; };
        if (!powerOfTwo(bitmap.width) || !powerOfTwo(bitmap.height))
          throw new Error(bitmap.width + ' x ' + bitmap.height + ' is not a power of two');
        var gl = GLctx;
        gl.activeTexture(gl.TEXTURE0);
        gl.bindTexture(gl.TEXTURE_2D, GL.textures[texture]);
        gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
        gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
        gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
        gl.generateMipmap(gl.TEXTURE_2D);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR_MIPMAP_LINEAR);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
        gl.bindTexture(gl.TEXTURE_2D, null);
        bitmap.close();
        images.pending -= 1;
        images.loaded[texture] = true;
      })
      .catch(function(error) {
        if (images.leaving) return;
        images.pending -= 1;
        images.failed = true;
        console.error('pellum: cannot load ' + path + ': ' + error);
      });
  },

  imagesPending__sig: 'i',
  imagesPending: function() { return Module.pellumImages ? Module.pellumImages.pending : 0; },

  // The page's guess of how long the images it fetches later will take to come (ms); 0 where
  // the page fetches none later (the single file has all inside).
  imagesLaterDueMs__sig: 'd',
  imagesLaterDueMs: function() {
    return window.pellumLaterFilesDueMs ? window.pellumLaterFilesDueMs() : 0;
  },

  imageLoaded__sig: 'ii',
  imageLoaded: function(texture) {
    return Module.pellumImages && Module.pellumImages.loaded[texture] ? 1 : 0;
  },

  imagesFailed__sig: 'i',
  imagesFailed: function() { return Module.pellumImages && Module.pellumImages.failed ? 1 : 0; },
});
