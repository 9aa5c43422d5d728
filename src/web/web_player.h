// WebPlayer: the player's controls in the browser: Space, Left, Right and Home as on the
// desktop, a tap on the show to pause and resume, and ?start=S and ?loop in the link. Also the
// web build's MusicStream::seek, setPaused and isPaused, which the shared Player calls.
#pragma once

namespace WebPlayer {

// Reads ?start and ?loop from the link and starts listening for the keys and taps; false, with
// one line on stderr, when start is not a time of the show.
bool readLink();
// Once the music plays from 0: not paused, to the link's start time, earlier input dropped.
void start();
// Carries out the keys and taps since the last frame; the page's title says where a pause is.
void followInput();
// The link asked for the show to play again after its end.
bool loops();

}
