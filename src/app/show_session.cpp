// ShowSession: the one place in the program that calls the frame step; its state is the clock
// it runs on, whether it loops, and the title last handed out.
#include "app/show_session.h"

#include "app/frame_step.h"
#include "audio/show_clock.h"
#include "effects/frame_layout.h"

namespace {

struct {
    ShowClock* clock = nullptr;
    bool loop = false;
    std::string playerTitle;   // Player::title() when the title was last handed out
} state;

}

namespace ShowSession {

void attach(ShowClock& clock) { state.clock = &clock; }

ShowClock& clock() { return *state.clock; }

void play(int startMs, bool loop)
{
    state.loop = loop;
    state.clock->playFrom(startMs);
}

void command(Player::Command command) { Player::apply(*state.clock, command); }

void seekTo(int positionMs) { Player::seekTo(*state.clock, positionMs); }

bool isPaused() { return state.clock->isPaused(); }

Tick tick(int drawableWidth, int drawableHeight)
{
    state.clock->keepMoving();
    if (FrameStep::draw(*state.clock, fitFrameLayout(drawableWidth, drawableHeight)))
        return Tick::Drawn;
    if (!state.loop)
        return Tick::Over;
    seekTo(0);
    return Tick::Looped;
}

bool stepTo(int64_t positionMs, const FrameLayout& layout)
{
    state.clock->stepTo(positionMs);
    return FrameStep::draw(*state.clock, layout);
}

void stepOver(int64_t positionMs)
{
    state.clock->stepTo(positionMs);
    FrameStep::skip(*state.clock);
}

void loopAt(int64_t endMs)
{
    state.clock->stepTo(endMs);
    seekTo(0);
}

void finishAt(int64_t endMs)
{
    state.clock->stepTo(endMs);
    state.clock->stop();
}

bool titleChanged(std::string* title)
{
    const std::string playerTitle = Player::title(*state.clock);
    if (playerTitle == state.playerTitle)
        return false;
    state.playerTitle = playerTitle;
    *title = playerTitle.empty() ? showTitle : playerTitle;
    return true;
}

void stop() { state.clock->stop(); }

}
