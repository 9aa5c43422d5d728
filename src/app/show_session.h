// ShowSession: the show as every host runs it, once: the player's commands, the clock the host
// hands over, the frame step, the end or the loop, and the title. The hosts (the live desktop,
// the stepped capture and benchmark, and the page's live show, still, benchmark and video) only
// pump their events into it, give it their drawable size, and present what it drew. Live hosts
// tick it once a frame; stepped hosts step it to each frame's position.
#pragma once

#include "app/player.h"

#include <cstdint>
#include <string>

class ShowClock;
struct FrameLayout;

namespace ShowSession {

// The show's own title, the window's and the page's while the show plays.
constexpr char showTitle[] = "P e l l u m";

// The session runs on `clock` from now on (it must outlive the session's use of it).
void attach(ShowClock& clock);
ShowClock& clock();
// A live start: the music plays from startMs (milliseconds) at the show's volume; with loop,
// the show plays again from 0 after its end instead of ending.
void play(int startMs, bool loop);
// One of the viewer's commands, carried out at once (Player::apply).
void command(Player::Command command);
// Moves the show to positionMs (Player::seekTo).
void seekTo(int positionMs);
bool isPaused();

enum class Tick {
    Drawn,    // a frame was drawn: present it
    Looped,   // the show was over and plays again from 0: nothing to present
    Over,     // the show is over: nothing to present
};
// A live frame: the clock kept moving, then the frame step at the drawable's size.
Tick tick(int drawableWidth, int drawableHeight);

// A stepped frame: the clock stepped to positionMs (milliseconds), then the frame drawn where
// layout puts it; false past the show's end (nothing to present).
bool stepTo(int64_t positionMs, const FrameLayout& layout);
// A stepped frame stepped over: the clock and levels follow, nothing is drawn.
void stepOver(int64_t positionMs);
// A stepped run that loops, at the end of a pass: the clock stepped to endMs (the pass's music
// complete), then the show again from 0.
void loopAt(int64_t endMs);
// The end of a stepped run: the clock stepped on to endMs (the last frame's music complete),
// then the music stops.
void finishAt(int64_t endMs);

// After a presented frame: true, with the title to show, when it differs from the one shown
// (the paused position, "Pellum — paused 0:42 / 1:36", or showTitle while playing).
bool titleChanged(std::string* title);

// The music stops.
void stop();

}
