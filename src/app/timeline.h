// Timeline: the running order of the show. Turns the music position sampled by the level
// meter into show time and draws one frame: logo fading in until 5 s, then the sheet (with the
// logo fading out until 10 s), text on every frame, and the end once past 96.1 s.
#pragma once

struct FrameLayout;

namespace Timeline {

// Draws one frame into the current framebuffer, the picture where layout puts it. False once
// the show is over: the frame is cleared but must not be presented.
bool frame(const FrameLayout& layout);

// True once a music position (milliseconds) lies past the end of the show.
bool isOver(float positionMs);

}
