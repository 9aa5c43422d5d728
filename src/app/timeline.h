// Timeline: the running order of the show. Turns the music position sampled by the level
// meter into show time and draws one frame: logo fading in until 5 s, then the sheet (with the
// logo fading out until 10 s), text on every frame, and the end once past 96.1 s.
#pragma once

namespace Timeline {

// Draws one frame into the window's current frame. False once the show is over: the frame
// is cleared but must not be presented.
bool frame();

// True once a music position (milliseconds) lies past the end of the show.
bool isOver(float positionMs);

}
