// WebLargeFont: the fetch and the decoding happen in web_large_font.js; the fetch is started,
// and the upload asked for, by the maker the show's resource set calls at the top of a large
// frame's step.
#include "web/web_large_font.h"

#include "effects/show_resources.h"
#include "gpu/bitmap_font.h"

#include <emscripten.h>

// web_large_font.js
extern "C" {
void largeFontFetch(const char* url, int width, int height);
int largeFontState();
void largeFontUpload(GLuint texture, double startedMs);
void largeFontDrop();
}

namespace {

// largeFontState's answers.
enum State { NotAsked = 0, Fetching = 1, Decoded = 2, Failed = 3, Uploaded = 4 };

// The texture gets its name only once the pixels are here, so drawTextAt keeps the small face
// until then.
bool fillFromFetch(Texture& texture)
{
    switch (largeFontState()) {
    case NotAsked:
        // Asked for by the first large picture, not before: a phone's never needs it.
        WebLargeFont::fetch();
        return false;
    case Fetching:
        return false;
    case Decoded: {
        if (!glHoldsLargeFontAtlas()) {
            largeFontDrop();
            return true;
        }
        const double started = emscripten_get_now();
        texture.createAlpha(largeFontAtlasWidth, largeFontAtlasHeight, nullptr);
        largeFontUpload(texture.id, started);
        return true;
    }
    default:
        return true;
    }
}

}

namespace WebLargeFont {

void use() { useLargeFontAtlasMaker(fillFromFetch); }

void fetch() { largeFontFetch("data/font_large.webp", largeFontAtlasWidth, largeFontAtlasHeight); }

bool settled()
{
    const int state = largeFontState();
    return state == Decoded || state == Failed || state == Uploaded;
}

}
