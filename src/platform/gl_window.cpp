// GLWindow's window: the SDL2 window and its compatibility-profile GL context, the full-screen
// switch with its fallback, the desktop full-screen toggle, GLEW, presentation and the title.
// Its events are in gl_window_events.cpp.
#include "platform/gl_window.h"
#include "platform/gl_window_internal.h"

#include "platform/log.h"

#include <GL/glew.h>
#include <SDL.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The display gets a moment to settle before its mode is given back.
constexpr Uint32 fullScreenRestoreDelayMs = 300;

struct {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    bool fullScreen = false;        // what the caller asked for, not whether it worked
    bool fullScreenActive = false;  // the display really switched
    bool videoStarted = false;
    std::string title;              // the window's own, given at create
    int windowedWidth = 0;          // the window's size before desktop full screen
    int windowedHeight = 0;
} state;

bool startVideo()
{
    if (state.videoStarted)
        return true;
    // Debian's GLEW resolves its loader through GLX, so X11 is preferred unless the user chose.
    const bool userChoseDriver = std::getenv("SDL_VIDEODRIVER") != nullptr;
    if (!userChoseDriver)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 && !userChoseDriver) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return false;
    }
    state.videoStarted = true;
    return true;
}

void setPixelFormat()
{
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
}

// The context may come with more than was asked for, never less.
bool pixelFormatHolds()
{
    const struct {
        SDL_GLattr attribute;
        int minimum;
    } wanted[] = {
        {SDL_GL_RED_SIZE, 8},   {SDL_GL_GREEN_SIZE, 8}, {SDL_GL_BLUE_SIZE, 8},
        {SDL_GL_ALPHA_SIZE, 8}, {SDL_GL_DEPTH_SIZE, 16}, {SDL_GL_DOUBLEBUFFER, 1},
    };
    // SDL's offscreen driver draws into a single-buffered EGL surface; there is no screen to
    // tear, and frames are read back before the swap.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool offscreen = driver != nullptr && std::strcmp(driver, "offscreen") == 0;
    for (const auto& w : wanted) {
        if (offscreen && w.attribute == SDL_GL_DOUBLEBUFFER)
            continue;
        int value = 0;
        if (SDL_GL_GetAttribute(w.attribute, &value) != 0 || value < w.minimum)
            return false;
    }
    return true;
}

// SDL accepts any full-screen request and silently picks another mode when the display
// has none of the size, so the mode is looked up first: among modes of the size, the first
// stored in bitsPerPixel bits, else the first in true colour, else the first.
bool findDisplayMode(int width, int height, int bitsPerPixel, SDL_DisplayMode& found)
{
    const int count = SDL_GetNumDisplayModes(0);
    int bestRank = -1;
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0 || mode.w != width || mode.h != height)
            continue;
        int rank = 0;
        if (static_cast<int>(SDL_BYTESPERPIXEL(mode.format)) * 8 == bitsPerPixel)
            rank = 2;
        else if (SDL_BITSPERPIXEL(mode.format) >= 24)
            rank = 1;
        if (rank > bestRank) {
            found = mode;
            bestRank = rank;
        }
    }
    return bestRank >= 0;
}

bool drawableIs(int width, int height)
{
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(state.window, &w, &h);
    return w == width && h == height;
}

// Opens the window full screen in a real width × height mode; false leaves no window.
bool openFullScreen()
{
    SDL_DisplayMode mode;
    if (!findDisplayMode(state.width, state.height, state.bitsPerPixel, mode))
        return false;
    // At the first display's corner: without a window manager to honour the full-screen state,
    // a window placed for the old mode would hang partly off the switched screen.
    SDL_Rect bounds{0, 0, 0, 0};
    SDL_GetDisplayBounds(0, &bounds);
    state.window = SDL_CreateWindow(state.title.c_str(), bounds.x, bounds.y, state.width, state.height,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_HIDDEN);
    if (!state.window)
        return false;
    if (SDL_SetWindowDisplayMode(state.window, &mode) == 0) {
        SDL_ShowWindow(state.window);
        // The window's display mode is only what was asked for; the display's tells what happened.
        SDL_DisplayMode current;
        const int display = SDL_GetWindowDisplayIndex(state.window);
        if (display >= 0 && SDL_GetCurrentDisplayMode(display, &current) == 0 &&
            current.w == state.width && current.h == state.height &&
            drawableIs(state.width, state.height)) {
            state.fullScreenActive = true;
            return true;
        }
    }
    SDL_DestroyWindow(state.window);
    state.window = nullptr;
    return false;
}

// The window's size: as asked when it fits the usable area of the first display, else the
// largest of the same shape that does.
void windowedSize(int* width, int* height)
{
    *width = state.width;
    *height = state.height;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
        GLWindow::fitWithin(state.width, state.height, usable.w, usable.h, width, height);
}

// The entry points the program calls must be there even when GLEW could not reach GLX.
bool entryPointsLoaded()
{
    return glActiveTextureARB && glGenBuffersARB && glBindBufferARB && glBufferDataARB &&
           glDeleteBuffersARB && glGenFramebuffers && glGenerateMipmap;
}


}

namespace GLWindow {

void registerClass()
{
    const bool videoStarted = state.videoStarted;
    state = {};
    state.videoStarted = videoStarted;
    GLWindowInternal::forgetPlayerKey();
    startVideo();
}

bool create(int width, int height, bool fullScreen, const std::string& title, std::string* why)
{
    state.title = title;
    auto failed = [why](const char* what) {
        if (why != nullptr)
            *why = std::string(what) + " (" + SDL_GetError() + ")";
        return false;
    };
    if (state.window || state.context)
        destroy();
    state.width = width;
    state.height = height;
    state.bitsPerPixel = 32;
    state.fullScreen = fullScreen;
    state.fullScreenActive = false;
    if (!startVideo()) {
        Log::debug("Unable to get choose specified pixel format");
        return failed("no video driver could start");
    }
    setPixelFormat();

    if (fullScreen && !openFullScreen())
        Log::info("Unable to set fullscreen, falling back to windowed");
    if (!state.window) {
        // On a scaled desktop the drawable has more pixels than the window: the show draws them all.
        int windowWidth = 0, windowHeight = 0;
        windowedSize(&windowWidth, &windowHeight);
        state.window = SDL_CreateWindow(state.title.c_str(), SDL_WINDOWPOS_UNDEFINED,
                                        SDL_WINDOWPOS_UNDEFINED, windowWidth, windowHeight,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE |
                                            SDL_WINDOW_ALLOW_HIGHDPI);
    }
    // SDL picks the visual when it makes the window, so no window means no pixel format.
    if (!state.window) {
        Log::debug("Unable to get choose specified pixel format");
        return failed("no OpenGL window with the needed pixel format");
    }
    state.context = SDL_GL_CreateContext(state.window);
    if (!state.context) {
        Log::debug("Failed to create gl render context");
        return failed("no OpenGL context");
    }
    if (SDL_GL_MakeCurrent(state.window, state.context) != 0) {
        Log::debug("Failed to set the device and render contexts");
        failed("the OpenGL context could not be made current");
        SDL_GL_DeleteContext(state.context);
        state.context = nullptr;
        return false;
    }
    if (!pixelFormatHolds()) {
        Log::debug("Unable to set specified pixel format");
        return failed("the pixel format lacks 8-bit RGBA, a depth buffer or double buffering");
    }
    const GLenum glewResult = glewInit();
    if (glewResult != GLEW_OK && !(glewResult == GLEW_ERROR_NO_GLX_DISPLAY && entryPointsLoaded())) {
        if (why != nullptr)
            *why = std::string("GLEW could not load the OpenGL entry points (") +
                   reinterpret_cast<const char*>(glewGetErrorString(glewResult)) + ")";
        return false;
    }
    // Motion follows the music's clock, so the pace does not need it; but without vsync the
    // loop draws frames nobody sees, spending power, and the picture tears.
    setVsync(true);

    GLWindowInternal::clearQuit();
    SDL_ShowWindow(state.window);
    return true;
}

void destroy()
{
    if (state.videoStarted)
        SDL_GL_MakeCurrent(state.window, nullptr);
    if (state.context) {
        SDL_GL_DeleteContext(state.context);
        state.context = nullptr;
    }
    if (!state.window)
        return;
    if (state.fullScreen) {
        SDL_Delay(fullScreenRestoreDelayMs);
        if (state.fullScreenActive)
            SDL_SetWindowFullscreen(state.window, 0);   // gives the desktop its mode back
        state.fullScreenActive = false;
    }
    SDL_DestroyWindow(state.window);
    state.window = nullptr;
}

void swapBuffers()
{
    if (state.window)
        SDL_GL_SwapWindow(state.window);
}

void drawableSize(int* width, int* height)
{
    *width = 0;
    *height = 0;
    if (state.window)
        SDL_GL_GetDrawableSize(state.window, width, height);
}

void fitWithin(int wantedWidth, int wantedHeight, int limitWidth, int limitHeight, int* width, int* height)
{
    *width = wantedWidth;
    *height = wantedHeight;
    if (wantedWidth <= limitWidth && wantedHeight <= limitHeight)
        return;
    // Compared as products, so that no rounding picks the wrong side.
    if (static_cast<long long>(limitWidth) * wantedHeight <= static_cast<long long>(limitHeight) * wantedWidth) {
        *width = limitWidth;
        *height = static_cast<int>(static_cast<long long>(limitWidth) * wantedHeight / wantedWidth);
    } else {
        *height = limitHeight;
        *width = static_cast<int>(static_cast<long long>(limitHeight) * wantedWidth / wantedHeight);
    }
}

void setVsync(bool on)
{
    // Adaptive where offered, else plain.
    if (!on)
        SDL_GL_SetSwapInterval(0);
    else if (SDL_GL_SetSwapInterval(-1) != 0)
        SDL_GL_SetSwapInterval(1);
}

void chooseOffscreenWithoutDisplay()
{
    // An empty DISPLAY names no display either; left to probe, SDL would try Wayland, whose
    // library complains about XDG_RUNTIME_DIR on a server.
    const auto isSet = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && value[0] != '\0';
    };
    if (isSet("SDL_VIDEODRIVER") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY"))
        return;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

void setTitle(const std::string& title)
{
    if (!state.window)
        return;
    // Xlib converts the title for _NET_WM_NAME through the C library's character locale, and
    // in the "C" locale (ours: the program never sets one) drops any title that is not ASCII.
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = current ? current : "C";
    const bool utf8 = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    SDL_SetWindowTitle(state.window, title.empty() ? state.title.c_str() : title.c_str());
    if (utf8)
        std::setlocale(LC_CTYPE, saved.c_str());
}

}

// Desktop full screen keeps the display's mode: the window takes the whole screen instead.
void GLWindowInternal::toggleDesktopFullScreen()
{
    if (!state.window || state.fullScreenActive)
        return;
    const bool on = (SDL_GetWindowFlags(state.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!on)
        SDL_GetWindowSize(state.window, &state.windowedWidth, &state.windowedHeight);
    if (SDL_SetWindowFullscreen(state.window, on ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log::info("Unable to toggle fullscreen: %s", SDL_GetError());
        return;
    }
    // Without a window manager nothing gives the window its size back.
    if (on && state.windowedWidth > 0)
        SDL_SetWindowSize(state.window, state.windowedWidth, state.windowedHeight);
}

bool GLWindowInternal::videoStarted()
{
    return state.videoStarted;
}
