// WebPlayer: each frame takes the commands web_player.js queued, in order, and hands them to the
// show session; pausing and seeking reach the music through the page's clock (WebClock).
#include "web/web_player.h"

#include "app/show_session.h"
#include "web/web_page.h"

#include <string>

// web_player.js
extern "C" {
void listenForInput(int pause, int back, int forward, int home);
int takeCommand();
void dropCommands();
}

namespace {

struct {
    int startMs = 0;
    bool loop = false;
} state;

int commandNumber(Player::Command command) { return static_cast<int>(command); }

}

namespace WebPlayer {

void listen(int startMs, bool loop)
{
    state.startMs = startMs;
    state.loop = loop;
    listenForInput(commandNumber(Player::Command::Pause), commandNumber(Player::Command::Back),
                   commandNumber(Player::Command::Forward), commandNumber(Player::Command::Home));
}

void start()
{
    dropCommands();
    ShowSession::play(state.startMs, state.loop);
}

void followInput()
{
    for (int command = takeCommand(); command >= 0; command = takeCommand())
        ShowSession::command(static_cast<Player::Command>(command));
}

void frameShown()
{
    std::string title;
    if (ShowSession::titleChanged(&title))
        WebPage::setTitle(title.c_str());
}

}
