// WebImages: fetch, decode and upload happen in web_images.js; the textures are emscripten's
// GL objects.
#include "web/web_images.h"

// web_images.js
extern "C" {
void imageLoad(GLuint texture, const char* url);
int imagesPending();
int imagesFailed();
int imageLoaded(GLuint texture);
double imagesLaterDueMs();
}

namespace WebImages {

void load(GLuint texture, const char* url) { imageLoad(texture, url); }

int pending() { return imagesPending(); }

bool failed() { return imagesFailed() != 0; }

bool loaded(GLuint texture) { return imageLoaded(texture) != 0; }

double laterDueMs() { return imagesLaterDueMs(); }

}
