// Demo: start-up creates the resource set in one fixed order and stops at the first failure;
// shutdown releases it in one fixed order and tolerates every partial state.
#include "app/demo.h"

#include "app/frame_step.h"
#include "app/player.h"
#include "audio/level_meter.h"
#include "audio/music_stream.h"
#include "effects/frame_layout.h"
#include "effects/sheet_composite.h"
#include "effects/show_constants.h"
#include "effects/show_resources.h"
#include "platform/gl_window.h"
#include "platform/log.h"
#include "platform/message_box.h"

#include <string>

namespace {

// A paused show waits this long at most for an event before it draws the held frame again.
constexpr int pausedRedrawMs = 100;

bool startSound(MusicOutput music, std::string* error)
{
    std::string why = "SDL is older than 2.0.7";
    switch (music) {
    case MusicOutput::Offline:
        if (MusicStream::initOffline())
            return true;
        break;
    case MusicOutput::Silent:
        if (MusicStream::initSilent())
            return true;
        break;
    case MusicOutput::Device:
        if (MusicStream::init(&why))
            return true;
        *error = "no sound device could be opened (" + why + "); run with --no-sound to watch without music";
        return false;
    }
    *error = "the sound layer could not start (" + why + ")";
    return false;
}

// Once, when the sound device goes away mid-show and the clock carries on by itself.
void reportLostDevice(bool* reported)
{
    const int lostAtMs = MusicStream::deviceLostAtMs();
    if (*reported || lostAtMs < 0)
        return;
    Log::info("Sound device lost at %d.%03d s; the show goes on in real time without music",
              lostAtMs / 1000, lostAtMs % 1000);
    *reported = true;
}

bool wantsFullScreen(ScreenChoice screen)
{
    switch (screen) {
    case ScreenChoice::Windowed: return false;
    case ScreenChoice::FullScreen: return true;
    case ScreenChoice::Ask: break;
    }
    return askYesNo("Go fullscreen?", "Pellum 2004");
}

// The player's key of this frame, if any, carried out.
void followPlayerKey()
{
    switch (GLWindow::takePlayerKey()) {
    case GLWindow::PlayerKey::None: return;
    case GLWindow::PlayerKey::Pause: Player::apply(Player::Command::Pause); return;
    case GLWindow::PlayerKey::Back: Player::apply(Player::Command::Back); return;
    case GLWindow::PlayerKey::Forward: Player::apply(Player::Command::Forward); return;
    case GLWindow::PlayerKey::Home: Player::apply(Player::Command::Home); return;
    }
}

// The window's title follows the player: the paused position, or the show's own name.
void showTitle(std::string* shown)
{
    const std::string title = Player::title();
    if (title == *shown)
        return;
    GLWindow::setTitle(title);
    *shown = title;
}

}

namespace Demo {

bool init(ScreenChoice screen, MusicOutput music, const std::string& dataFolder, std::string* error)
{
    std::string why;
    if (!GLWindow::create(showWidth, showHeight, wantsFullScreen(screen), &why)) {
        *error = "no OpenGL window could be opened: " + why;
        return false;
    }
    if (!startSound(music, error))
        return false;
    const std::string musicPath = dataFolder + "/" + musicFile;
    if (!MusicStream::open(musicPath.c_str(), &why)) {
        *error = musicPath + ": " + why;
        return false;
    }
    LevelMeter::init();
    return createShowResources(dataFolder, error);
}

void startMusic(int startMs)
{
    MusicStream::playFrom(startMs);
    MusicStream::setVolumePercent(MusicStream::showVolumePercent);
}

void run(int startMs, bool loop)
{
    startMusic(startMs);
    bool lostDeviceReported = false;
    std::string title;
    while (GLWindow::isRunning()) {
        // Paused, the held frame is drawn again after each event (an expose among them).
        if (Player::isPaused())
            GLWindow::waitMessage(pausedRedrawMs);
        else
            GLWindow::pumpMessage();
        followPlayerKey();
        reportLostDevice(&lostDeviceReported);
        int width = 0, height = 0;
        GLWindow::drawableSize(&width, &height);
        if (!FrameStep::draw(fitFrameLayout(width, height))) {
            // The show is over: this frame is not presented.
            if (!loop)
                break;
            Player::seekTo(0);
            continue;
        }
        GLWindow::swapBuffers();
        // Once the frame the title speaks of is on screen.
        showTitle(&title);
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
