// WebImages: the show's images decoded by the browser (createImageBitmap, with no colour
// conversion and no premultiplied alpha) straight into existing WebGL textures, with mipmaps.
#pragma once

#include "gpu/gl_api.h"

namespace WebImages {

// Starts loading url into texture, which must be a texture name of the current context.
// The image must have power-of-two sides (WebGL 1 mipmaps need them).
void load(GLuint texture, const char* url);
// Images started and not yet in their textures; failed() once any of them could not load.
int pending();
bool failed();
// True once texture holds its image.
bool loaded(GLuint texture);
// About how long (ms) the images the page fetches once the first frame's files have come will
// take to arrive; infinity before it can tell.
double laterDueMs();

}
