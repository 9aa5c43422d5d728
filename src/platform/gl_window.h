// GLWindow: the program's one window and its OpenGL context (SDL2 underneath): a resizable
// window, the optional full-screen mode switch, full screen at the desktop's own size on
// Alt+Enter and F11, GLEW, the event pump with its quit flag, presentation and teardown.
#pragma once

#include <string>

union SDL_Event;

namespace GLWindow {

// Resets the module state and starts SDL's video subsystem.
void registerClass();
// Creates the window and its context; on true the context is current, GLEW is loaded and
// the window is shown. With fullScreen the display switches to a width × height mode; else,
// or when that fails, the window opens at width × height, or at the largest size of the same
// shape that fits the display's usable area when that does not fit. Failures are logged as DEBUG lines, and `why`, when given, says what
// failed in one phrase with SDL's reason. The window is titled `title`.
bool create(int width, int height, bool fullScreen, const std::string& title, std::string* why = nullptr);
// Releases the context, gives the display its mode back, destroys the window; safe in every state.
void destroy();
bool isRunning();
// Takes at most one pending event: the quit event sets the quit flag, others go to windowProc.
void pumpMessage();
void swapBuffers();
// The window's drawable in pixels (more than its size on a scaled desktop); 0 × 0 without one.
void drawableSize(int* width, int* height);
// The largest width × height of the shape of wanted that fits within limit; wanted when it fits.
void fitWithin(int wantedWidth, int wantedHeight, int limitWidth, int limitHeight, int* width, int* height);
// Vsync on (adaptive where offered) or off; create turns it on.
void setVsync(bool on);
// For rendering without a screen: when no display is reachable and the user chose no video
// driver, SDL's offscreen (EGL) driver is used. Call before registerClass.
void chooseOffscreenWithoutDisplay();
// Handles one event: window closed or Escape pressed posts the quit event; Alt+Enter and F11
// toggle full screen at the desktop's size (not while the display mode is switched); the
// player's keys are kept for takePlayerKey; others do nothing.
void windowProc(const SDL_Event& event);

// The player's keys: Space pauses and resumes, Left and Right go 5 s back or on, Home to 0.
enum class PlayerKey { None, Pause, Back, Forward, Home };
// The player's key pressed since the last call (windowProc records the latest); None if none.
PlayerKey takePlayerKey();
// Waits up to timeoutMs for an event and takes it as pumpMessage does; for a paused show,
// which redraws after every event (an expose among them) instead of spinning.
void waitMessage(int timeoutMs);
// The window's title; the one it was created with, with an empty text.
void setTitle(const std::string& title);

}
