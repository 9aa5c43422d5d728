// WebLoading: the data files' fetches started at once and polled by the frame loop; the images
// through WebImages, the music through WebAudio (with the module's own decoder at hand).
#include "web/web_loading.h"

#include "effects/show_constants.h"
#include "effects/show_resources.h"
#include "web/web_audio.h"
#include "web/web_images.h"
#include "web/web_vorbis.h"

#include <climits>
#include <string>

namespace {

struct {
    WebLoading::Music music = WebLoading::Music::None;
    int startMs = 0;
} state;

// Each image reads transparent black until the browser has decoded it into its texture.
void loadImage(Texture& texture, const char* name)
{
    const unsigned char clear[4] = {0, 0, 0, 0};
    texture.create(1, 1, clear);
    WebImages::load(texture.id, (std::string("data/") + name).c_str());
}

// The live show starts before the surface images have come only where they should have within
// this long (ms), well before the sheet: on a slower link the music, sharing it with them, could
// fall behind, and the show would hold twice.
constexpr double surfacesDueMs = 2000.0;
constexpr int sheetStartMs = static_cast<int>(sheetStart * 1000.0f);

bool surfacesLoaded()
{
    return WebImages::loaded(surfaceTextures[0].id) && WebImages::loaded(surfaceTextures[1].id);
}

// What the live show's first seconds draw is here: the logo, and the surface images too for a
// start on the sheet or where they are not due soon.
bool liveStartLoaded()
{
    if (!WebImages::loaded(logoTextures[0].id))
        return false;
    return surfacesLoaded() || (state.startMs < sheetStartMs && WebImages::laterDueMs() <= surfacesDueMs);
}

bool musicLoaded()
{
    switch (state.music) {
    case WebLoading::Music::None:
        return true;
    case WebLoading::Music::Start:
        return WebAudio::ready() || WebAudio::failed();
    case WebLoading::Music::Whole:
        return WebAudio::complete() || WebAudio::failed();
    }
    return true;
}

}

namespace WebLoading {

void start(Music music, int startMs)
{
    state.music = music;
    state.startMs = startMs;
    loadImage(surfaceTextures[0], surfaceImageFiles[0]);
    loadImage(surfaceTextures[1], surfaceImageFiles[1]);
    loadImage(logoTextures[0], logoImageFile);
    if (music != Music::None) {
        WebVorbis::install();
        WebAudio::load((std::string("data/") + musicFile).c_str());
    }
}

Progress progress()
{
    if (WebImages::failed())
        return Progress::Failed;
    const bool imagesLoaded = state.music == Music::Start ? liveStartLoaded() : WebImages::pending() == 0;
    return imagesLoaded && musicLoaded() ? Progress::Loaded : Progress::Loading;
}

int unreachableFromMs()
{
    return surfacesLoaded() ? INT_MAX : sheetStartMs;
}

}
