// Player: the viewer's controls over a running show: pause, seek, and play again from the
// start. The show is timed by the music, so each control moves the clock the session plays on
// and the picture follows. Shared by the desktop and the browser; the platform layers map their keys onto it.
#pragma once

#include <string>

class ShowClock;

namespace Player {

constexpr int seekStepMs = 5000;   // Left and Right move this far back or on

enum class Command { Pause, Back, Forward, Home };

// Carries out one command: pause toggles pause (held at the position of the frame on screen,
// so the picture does not move); Back and Forward seek 5 s from the position heard now (never
// before 0); Home seeks to 0. Past the end, the next frame ends the show.
void apply(ShowClock& clock, Command command);
// Moves the show to positionMs (milliseconds, at least 0): the music is positioned there,
// paused or playing as it was, and the levels start again from 0; the next frame is the one a
// run to that time would draw (the sheet's motion follows the clock back as well as on).
void seekTo(ShowClock& clock, int positionMs);

// The title while paused, the held position against the show's length:
// "Pellum — paused 0:42 / 1:36". Empty while playing.
std::string title(ShowClock& clock);

}
