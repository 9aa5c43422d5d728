// WebPlayer: the player's controls in the browser: Space, Left, Right and Home as on the
// desktop, a tap on the show to pause and resume, and where the link's ?start=S and ?loop
// (read by WebLink) start and loop the show. The JavaScript that hears the keys and taps is
// web_player.js.
#pragma once

namespace WebPlayer {

// Starts listening for the keys and taps; the show will start at startMs (milliseconds) and,
// with loop, play again from 0 after its end.
void listen(int startMs, bool loop);
// From a user gesture: the show session plays from the link's start time, looping when the
// link asks, earlier input dropped.
void start();
// Carries out the keys and taps since the last frame.
void followInput();
// After each drawn frame: the title says whether, and where, the show is paused. It changes
// only once the frame it speaks of is drawn, so a paused title never stands over the picture
// from before the pause.
void frameShown();

}
