// Demo: start-up creates the resource set in one fixed order and stops at the first failure;
// shutdown releases it in one fixed order and tolerates every partial state.
#include "app/demo.h"

#include "app/timeline.h"
#include "audio/level_meter.h"
#include "audio/music_stream.h"
#include "effects/show_constants.h"
#include "gpu/show_resources.h"
#include "platform/gl_window.h"
#include "platform/message_box.h"

namespace {

constexpr int musicVolumePercent = 75;

bool wantsFullScreen(ScreenChoice screen)
{
    switch (screen) {
    case ScreenChoice::Windowed: return false;
    case ScreenChoice::FullScreen: return true;
    case ScreenChoice::Ask: break;
    }
    return askYesNo("Go fullscreen?", "Pellum 2004");
}

}

namespace Demo {

bool init(ScreenChoice screen, MusicOutput music)
{
    if (!GLWindow::create(windowWidth, windowHeight, wantsFullScreen(screen)))
        return false;
    const bool musicStarted = music == MusicOutput::Device ? MusicStream::init() : MusicStream::initOffline();
    if (!musicStarted || !MusicStream::open("data/chicken-surplus.ogg"))
        return false;
    LevelMeter::init();
    return createShowResources();
}

void startMusic()
{
    MusicStream::play(false);
    MusicStream::setVolumePercent(musicVolumePercent);
}

void run()
{
    startMusic();
    while (GLWindow::isRunning()) {
        GLWindow::pumpMessage();
        LevelMeter::update();
        if (!Timeline::frame())
            break;   // the show is over: this frame is not presented
        GLWindow::swapBuffers();
    }
    MusicStream::stop();
}

void shutdown()
{
    releaseShowResources();
    LevelMeter::release();
    MusicStream::closeAll();
    GLWindow::destroy();
}

}
