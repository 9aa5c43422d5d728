// What GLWindow's two files ask of each other: the events reach the window's full-screen toggle,
// and the window resets the events' state when it starts and opens.
#pragma once

namespace GLWindowInternal {

// Window side (gl_window.cpp).
bool videoStarted();
void toggleDesktopFullScreen();

// Events side (gl_window_events.cpp).
void clearQuit();
void forgetPlayerKey();

}
