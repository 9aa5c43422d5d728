// WebLoading: the data files' fetches started at once and polled by the frame loop; the images
// through WebImages, the music through WebAudio (with the module's own decoder at hand).
#include "web/web_loading.h"

#include "effects/show_constants.h"
#include "effects/show_resources.h"
#include "web/web_audio.h"
#include "web/web_images.h"
#include "web/web_vorbis.h"

#include <string>

namespace {

struct {
    bool withMusic = false;
} state;

// Each image reads transparent black until the browser has decoded it into its texture.
void loadImage(Texture& texture, const char* name)
{
    const unsigned char clear[4] = {0, 0, 0, 0};
    texture.create(1, 1, clear);
    WebImages::load(texture.id, (std::string("data/") + name).c_str());
}

}

namespace WebLoading {

void start(bool withMusic)
{
    state.withMusic = withMusic;
    loadImage(surfaceTextures[0], surfaceImageFiles[0]);
    loadImage(surfaceTextures[1], surfaceImageFiles[1]);
    loadImage(logoTextures[0], logoImageFile);
    if (withMusic) {
        WebVorbis::install();
        WebAudio::load((std::string("data/") + musicFile).c_str());
    }
}

Progress progress()
{
    if (WebImages::failed())
        return Progress::Failed;
    if (WebImages::pending() > 0 || (state.withMusic && !WebAudio::ready() && !WebAudio::failed()))
        return Progress::Loading;
    return Progress::Loaded;
}

}
