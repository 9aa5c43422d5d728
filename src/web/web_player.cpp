// WebPlayer: each frame takes the commands web_player.js queued, in order, and hands them to the
// shared Player; pausing and seeking reach the music through the browser's MusicStream.
#include "web/web_player.h"

#include "app/player.h"
#include "app/start_time.h"
#include "web/web_link.h"
#include "web/web_page.h"

#include <cstdio>
#include <string>

// web_player.js
extern "C" {
void listenForInput(int pause, int back, int forward, int home);
int takeCommand();
void dropCommands();
}

namespace {

constexpr char showTitle[] = "P e l l u m";

struct {
    int startMs = 0;
    bool loop = false;
    std::string title;   // shown now; empty: the show's own
} state;

int commandNumber(Player::Command command) { return static_cast<int>(command); }

void showPausedTitle()
{
    const std::string title = Player::title();
    if (title == state.title)
        return;
    WebPage::setTitle(title.empty() ? showTitle : title.c_str());
    state.title = title;
}

}

namespace WebPlayer {

bool readLink()
{
    std::string loop, start;
    state.loop = WebLink::parameter("loop", &loop);
    const bool good = !WebLink::parameter("start", &start) || parseStartTime(start.c_str(), &state.startMs);
    if (!good) {
        std::fprintf(stderr, "pellum: start=%s is not a time of the show (seconds from 0 to 96.1)\n", start.c_str());
        return false;
    }
    listenForInput(commandNumber(Player::Command::Pause), commandNumber(Player::Command::Back),
                   commandNumber(Player::Command::Forward), commandNumber(Player::Command::Home));
    return true;
}

void start()
{
    dropCommands();
    if (state.startMs > 0)
        Player::seekTo(state.startMs);
}

void followInput()
{
    for (int command = takeCommand(); command >= 0; command = takeCommand())
        Player::apply(static_cast<Player::Command>(command));
}

void frameShown()
{
    showPausedTitle();
}

bool loops()
{
    return state.loop;
}

}
