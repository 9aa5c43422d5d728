// GLWindow's events: the one-event pump, the quit flag, and the keys the window acts on (Escape,
// the full-screen keys) or keeps for the player.
#include "platform/gl_window.h"
#include "platform/gl_window_internal.h"

#include <SDL.h>

namespace {

struct {
    bool quit = false;
    GLWindow::PlayerKey playerKey = GLWindow::PlayerKey::None;   // pressed, not yet taken
} events;

GLWindow::PlayerKey playerKeyOf(const SDL_KeyboardEvent& key)
{
    switch (key.keysym.sym) {
    case SDLK_SPACE: return GLWindow::PlayerKey::Pause;
    case SDLK_LEFT: return GLWindow::PlayerKey::Back;
    case SDLK_RIGHT: return GLWindow::PlayerKey::Forward;
    case SDLK_HOME: return GLWindow::PlayerKey::Home;
    default: return GLWindow::PlayerKey::None;
    }
}

bool isFullScreenKey(const SDL_KeyboardEvent& key)
{
    if (key.repeat)
        return false;
    const bool altEnter = (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT);
    return altEnter || key.keysym.sym == SDLK_F11;
}

void postQuit()
{
    SDL_Event quitEvent{};
    quitEvent.type = SDL_QUIT;
    SDL_PushEvent(&quitEvent);
}

// The quit event sets the quit flag, others go to windowProc.
void take(const SDL_Event& event)
{
    if (event.type == SDL_QUIT)
        events.quit = true;
    else
        GLWindow::windowProc(event);
}

}

namespace GLWindow {

bool isRunning()
{
    return !events.quit;
}

void pumpMessage()
{
    if (!GLWindowInternal::videoStarted())
        return;
    // SDL_PollEvent would now and then return nothing with events waiting (its poll
    // sentinel); taking from the queue directly handles exactly one per call.
    SDL_PumpEvents();
    SDL_Event event;
    if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1)
        return;
    take(event);
}

void windowProc(const SDL_Event& event)
{
    const bool closed = event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE;
    const bool escape = event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE;
    if (closed || escape)
        postQuit();
    else if (event.type == SDL_KEYDOWN && isFullScreenKey(event.key))
        GLWindowInternal::toggleDesktopFullScreen();
    else if (event.type == SDL_KEYDOWN && playerKeyOf(event.key) != PlayerKey::None)
        events.playerKey = playerKeyOf(event.key);
}

PlayerKey takePlayerKey()
{
    const PlayerKey key = events.playerKey;
    events.playerKey = PlayerKey::None;
    return key;
}

void waitMessage(int timeoutMs)
{
    if (!GLWindowInternal::videoStarted())
        return;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeoutMs) != 1)
        return;
    take(event);
}

}

void GLWindowInternal::clearQuit()
{
    events.quit = false;
}

void GLWindowInternal::forgetPlayerKey()
{
    events.playerKey = GLWindow::PlayerKey::None;
}
