// Demo: start-up creates the resource set in one fixed order and stops at the first failure;
// shutdown releases it in one fixed order and tolerates every partial state.
#include "app/demo.h"

#include "app/show_session.h"
#include "audio/level_meter.h"
#include "audio/music_clocks.h"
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

// One clock for each music output; the session runs on the one init chose.
struct {
    DeviceClock device;
    SilentClock silent;
    OfflineClock offline;
} clocks;

ShowClock& clockFor(MusicOutput music)
{
    switch (music) {
    case MusicOutput::Offline: return clocks.offline;
    case MusicOutput::Silent: return clocks.silent;
    case MusicOutput::Device: break;
    }
    return clocks.device;
}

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
    const int lostAtMs = ShowSession::clock().deviceLostAtMs();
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
    case GLWindow::PlayerKey::Pause: ShowSession::command(Player::Command::Pause); return;
    case GLWindow::PlayerKey::Back: ShowSession::command(Player::Command::Back); return;
    case GLWindow::PlayerKey::Forward: ShowSession::command(Player::Command::Forward); return;
    case GLWindow::PlayerKey::Home: ShowSession::command(Player::Command::Home); return;
    }
}

}

namespace Demo {

bool init(ScreenChoice screen, MusicOutput music, const std::string& dataFolder, std::string* error)
{
    std::string why;
    if (!GLWindow::create(showWidth, showHeight, wantsFullScreen(screen), ShowSession::showTitle, &why)) {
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
    ShowSession::attach(clockFor(music));
    return createShowResources(dataFolder, error);
}

OfflineClock& offlineClock() { return clocks.offline; }

void run(int startMs, bool loop)
{
    ShowSession::play(startMs, loop);
    bool lostDeviceReported = false;
    while (GLWindow::isRunning()) {
        // Paused, the held frame is drawn again after each event (an expose among them).
        if (ShowSession::isPaused())
            GLWindow::waitMessage(pausedRedrawMs);
        else
            GLWindow::pumpMessage();
        followPlayerKey();
        reportLostDevice(&lostDeviceReported);
        int width = 0, height = 0;
        GLWindow::drawableSize(&width, &height);
        const ShowSession::Tick tick = ShowSession::tick(width, height);
        if (tick == ShowSession::Tick::Over)
            break;
        if (tick == ShowSession::Tick::Looped)
            continue;
        GLWindow::swapBuffers();
        // Once the frame the title speaks of is on screen.
        std::string title;
        if (ShowSession::titleChanged(&title))
            GLWindow::setTitle(title);
    }
    ShowSession::stop();
}

void shutdown()
{
    releaseShowResources();
    LevelMeter::release();
    MusicStream::closeAll();
    GLWindow::destroy();
}

}
