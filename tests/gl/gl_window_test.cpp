// GLWindow: the windowed drawable, full screen in a real 1024 × 768 mode and the fallback for a
// size the display has no mode of, the desktop full-screen toggle, teardown in every state, and
// the event pump's one-event-at-a-time quit. The program runs on a display of its own that starts
// at 1280 × 1024 and offers 1024 × 768 (own_display_main.cpp).
#include "platform/gl_window.h"

#include "gl_test_window.h"

#include <SDL.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each test makes and destroys its own window; the shared one is recreated by GLTest.
class GLWindowTest : public ::testing::Test {
protected:
    void SetUp() override { GLWindow::registerClass(); }
    void TearDown() override { GLWindow::destroy(); }
};

void drawableSize(int& width, int& height)
{
    width = height = 0;
    SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &width, &height);
}

// The lines of captured stderr that the program writes itself; a driver may add its own.
std::string ourLines(const std::string& captured)
{
    std::istringstream lines(captured);
    std::string line, ours;
    while (std::getline(lines, line))
        if (line.rfind("INFO ", 0) == 0 || line.rfind("DEBUG", 0) == 0 || line.rfind("pellum: ", 0) == 0)
            ours += line + "\n";
    return ours;
}

// The X server's current mode ("1280x1024"), asked of the server through xrandr rather than of
// SDL, whose word the code under test takes; the modes of several outputs are joined by commas.
std::string serverMode()
{
    std::FILE* out = popen("xrandr --current 2>/dev/null", "r");
    if (out == nullptr)
        return "";
    std::string text;
    char chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, out)) > 0;)
        text.append(chunk, got);
    pclose(out);
    std::istringstream lines(text);
    std::string line, modes;
    // Mode lines read "   1024x768   60.00*+": the star marks the mode in use.
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] != ' ' || line.find('*') == std::string::npos)
            continue;
        std::istringstream words(line);
        std::string name;
        words >> name;
        modes += (modes.empty() ? "" : ",") + name;
    }
    return modes;
}

std::string sdlMode()
{
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) != 0)
        return "";
    return std::to_string(mode.w) + "x" + std::to_string(mode.h);
}

void pushFullScreenKey(SDL_Keycode key, Uint16 mod)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    GLWindow::windowProc(event);
}

bool displayOffers(int width, int height)
{
    for (int i = 0; i < SDL_GetNumDisplayModes(0); ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) == 0 && mode.w == width && mode.h == height)
            return true;
    }
    return false;
}

// Keeps the window system's own events (focus, exposure, pointer) out of the queue so that
// a test can count the events it pushed; restores SDL's filtering when it goes.
class OnlyKeysAndQuit {
public:
    OnlyKeysAndQuit()
    {
        for (Uint32 type = SDL_FIRSTEVENT + 1; type < SDL_USEREVENT; ++type) {
            if (type == SDL_KEYDOWN || type == SDL_QUIT)
                continue;
            if (SDL_EventState(type, SDL_QUERY) == SDL_ENABLE) {
                SDL_EventState(type, SDL_IGNORE);
                ignored.push_back(type);
            }
        }
    }
    ~OnlyKeysAndQuit()
    {
        for (Uint32 type : ignored)
            SDL_EventState(type, SDL_ENABLE);
    }
    OnlyKeysAndQuit(const OnlyKeysAndQuit&) = delete;
    OnlyKeysAndQuit& operator=(const OnlyKeysAndQuit&) = delete;

private:
    std::vector<Uint32> ignored;
};

// Drops the events waiting, the window system's own (shown, exposed, focus) among them.
void drainEvents()
{
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

std::string drawableNow()
{
    int width = 0, height = 0;
    GLWindow::drawableSize(&width, &height);
    return std::to_string(width) + "x" + std::to_string(height);
}

// Pumps the window system's events until the drawable is width × height, for up to ten
// seconds however busy the X server is; false when it never was.
bool drawableBecomes(int width, int height)
{
    const Uint32 start = SDL_GetTicks();
    for (;;) {
        SDL_PumpEvents();
        int w = 0, h = 0;
        GLWindow::drawableSize(&w, &h);
        if (w == width && h == height)
            return true;
        if (SDL_GetTicks() - start > 10000)
            return false;
        SDL_Delay(5);
    }
}

void pushKey(SDL_Keycode key, Uint32 type = SDL_KEYDOWN)
{
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

int pendingEvents(Uint32 first = SDL_FIRSTEVENT, Uint32 last = SDL_LASTEVENT)
{
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, first, last);
}

TEST_F(GLWindowTest, WindowedDrawableIsExactly1024By768)
{
    testing::internal::CaptureStderr();
    ASSERT_TRUE(GLWindow::create(1024, 768, false, ShowSession::showTitle));
    EXPECT_EQ(ourLines(testing::internal::GetCapturedStderr()), "");
    ASSERT_NE(SDL_GL_GetCurrentContext(), nullptr);
    int width, height;
    drawableSize(width, height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    EXPECT_STREQ(SDL_GetWindowTitle(window), "P e l l u m");   // the show's own
    const Uint32 flags = SDL_GetWindowFlags(window);
    EXPECT_TRUE(flags & SDL_WINDOW_SHOWN);
    EXPECT_FALSE(flags & SDL_WINDOW_FULLSCREEN);
    EXPECT_TRUE(flags & SDL_WINDOW_RESIZABLE);   // the passes draw at whatever size it gets
    // The context is what the show draws with: fixed-function GL with depth and alpha.
    GLint depthBits = 0, alphaBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    EXPECT_GE(depthBits, 16);
    EXPECT_GE(alphaBits, 8);
    EXPECT_NE(glActiveTextureARB, nullptr);
    EXPECT_TRUE(GLWindow::isRunning());

    GLWindow::destroy();
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    GLWindow::destroy();
    GLWindow::swapBuffers();
}

// "Yes" to full screen: the display really switches to 1024 × 768, the show's drawable covers
// it, Alt+Enter and F11 leave the switched mode alone, and destroy gives the display its mode
// back after a pause.
TEST_F(GLWindowTest, FullScreenSwitchesTheDisplayTo1024By768AndDestroyRestoresIt)
{
    ASSERT_TRUE(displayOffers(1024, 768)) << "this display has no 1024 x 768 mode: not the tests' own display";
    const std::string before = serverMode();
    ASSERT_FALSE(before.empty()) << "xrandr reports no mode in use";
    ASSERT_NE(before, "1024x768") << "the display must start in another mode for the switch to show";
    SDL_DisplayMode sdlBefore;
    ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &sdlBefore), 0);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(GLWindow::create(1024, 768, true, ShowSession::showTitle));
    EXPECT_EQ(ourLines(testing::internal::GetCapturedStderr()), "") << "no fallback";
    EXPECT_EQ(serverMode(), "1024x768") << "the X server's mode";
    EXPECT_EQ(sdlMode(), "1024x768");
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, static_cast<Uint32>(SDL_WINDOW_FULLSCREEN));
    int width, height;
    drawableSize(width, height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    // The context draws over the whole switched screen.
    glViewport(0, 0, 1024, 768);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    for (const auto& xy : {std::array<int, 2>{0, 0}, {1023, 767}}) {
        unsigned char pixel[4] = {};
        glReadPixels(xy[0], xy[1], 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_EQ(pixel[0], 255) << xy[0] << "," << xy[1];
        EXPECT_EQ(pixel[1], 0) << xy[0] << "," << xy[1];
    }
    GLWindow::swapBuffers();

    // The toggle acts at once when it acts at all.
    pushFullScreenKey(SDLK_F11, KMOD_NONE);
    pushFullScreenKey(SDLK_RETURN, KMOD_LALT);
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, static_cast<Uint32>(SDL_WINDOW_FULLSCREEN))
        << "the keys left the switched mode";
    EXPECT_EQ(serverMode(), "1024x768") << "after F11 and Alt+Enter";

    const Uint32 start = SDL_GetTicks();
    GLWindow::destroy();
    EXPECT_GE(SDL_GetTicks() - start, 300u) << "the display gets its pause before the restore";
    EXPECT_EQ(serverMode(), before) << "the X server's mode after destroy";
    SDL_DisplayMode after;
    ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &after), 0);
    EXPECT_EQ(after.w, sdlBefore.w);
    EXPECT_EQ(after.h, sdlBefore.h);
    EXPECT_EQ(after.format, sdlBefore.format);
    EXPECT_EQ(after.refresh_rate, sdlBefore.refresh_rate);
}

// Asked for a size the display has no mode of, full screen falls back to a window of that size
// with one INFO line, and the display's mode never changes.
TEST_F(GLWindowTest, FullScreenWithoutAModeOfTheSizeFallsBackToAWindow)
{
    ASSERT_FALSE(displayOffers(1000, 700));
    const std::string before = serverMode();
    ASSERT_FALSE(before.empty()) << "xrandr reports no mode in use";
    testing::internal::CaptureStderr();
    ASSERT_TRUE(GLWindow::create(1000, 700, true, ShowSession::showTitle));
    EXPECT_EQ(ourLines(testing::internal::GetCapturedStderr()),
              "INFO Unable to set fullscreen, falling back to windowed\n");
    int width, height;
    drawableSize(width, height);
    EXPECT_EQ(width, 1000);
    EXPECT_EQ(height, 700);
    EXPECT_EQ(SDL_GetWindowFlags(SDL_GL_GetCurrentWindow()) & SDL_WINDOW_FULLSCREEN, 0u);
    EXPECT_EQ(serverMode(), before);
    const Uint32 start = SDL_GetTicks();
    GLWindow::destroy();
    EXPECT_GE(SDL_GetTicks() - start, 300u) << "the display gets its pause before the restore";
    EXPECT_EQ(serverMode(), before);
}

TEST_F(GLWindowTest, CreateAgainReplacesTheWindow)
{
    ASSERT_TRUE(GLWindow::create(1024, 768, false, ShowSession::showTitle));
    const Uint32 firstId = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    ASSERT_TRUE(GLWindow::create(1024, 768, false, ShowSession::showTitle));
    EXPECT_EQ(SDL_GetWindowFromID(firstId), nullptr) << "the first window was left open";
    EXPECT_NE(SDL_GL_GetCurrentContext(), nullptr);
}

// Escape only posts the quit event; the loop sees quit when that event itself is pumped,
// and every pump takes exactly one event.
TEST_F(GLWindowTest, EscapeQuitsWhenTheQuitEventIsPumped)
{
    ASSERT_TRUE(GLWindow::create(1024, 768, false, ShowSession::showTitle));
    const OnlyKeysAndQuit filter;
    drainEvents();
    pushKey(SDLK_a);
    pushKey(SDLK_ESCAPE);
    pushKey(SDLK_SPACE);
    ASSERT_EQ(pendingEvents(), 3);

    const struct {
        int pendingAfter;   // the Escape pump takes one event and posts one
        int quitsPending;
        bool running;
    } steps[] = {{2, 0, true}, {2, 1, true}, {1, 1, true}, {0, 0, false}};
    for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i) {
        SCOPED_TRACE("pump " + std::to_string(i + 1));
        GLWindow::pumpMessage();
        EXPECT_EQ(pendingEvents(), steps[i].pendingAfter);
        EXPECT_EQ(pendingEvents(SDL_QUIT, SDL_QUIT), steps[i].quitsPending);
        EXPECT_EQ(GLWindow::isRunning(), steps[i].running);
    }
    // A second Escape while quit is set changes nothing.
    pushKey(SDLK_ESCAPE);
    GLWindow::pumpMessage();
    GLWindow::pumpMessage();
    EXPECT_FALSE(GLWindow::isRunning());
    // A new window starts running again.
    ASSERT_TRUE(GLWindow::create(1024, 768, false, ShowSession::showTitle));
    EXPECT_TRUE(GLWindow::isRunning());
}

TEST_F(GLWindowTest, OnlyEscapeDownAndWindowCloseAskToQuit)
{
    ASSERT_TRUE(GLWindow::create(1024, 768, false, ShowSession::showTitle));
    drainEvents();
    const Uint32 windowId = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    struct Case {
        const char* name;
        Uint32 type;
        SDL_Keycode key;
        Uint8 windowEvent;
        bool quits;
    } cases[] = {
        {"escape down", SDL_KEYDOWN, SDLK_ESCAPE, 0, true},
        {"escape up", SDL_KEYUP, SDLK_ESCAPE, 0, false},
        {"return down", SDL_KEYDOWN, SDLK_RETURN, 0, false},
        {"q down", SDL_KEYDOWN, SDLK_q, 0, false},
        {"window close", SDL_WINDOWEVENT, 0, SDL_WINDOWEVENT_CLOSE, true},
        {"window hidden", SDL_WINDOWEVENT, 0, SDL_WINDOWEVENT_HIDDEN, false},
        {"mouse button", SDL_MOUSEBUTTONDOWN, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_Event event{};
        event.type = c.type;
        if (c.type == SDL_KEYDOWN || c.type == SDL_KEYUP)
            event.key.keysym.sym = c.key;
        if (c.type == SDL_WINDOWEVENT) {
            event.window.windowID = windowId;
            event.window.event = c.windowEvent;
        }
        GLWindow::windowProc(event);
        EXPECT_EQ(pendingEvents(SDL_QUIT, SDL_QUIT), c.quits ? 1 : 0);
        EXPECT_TRUE(GLWindow::isRunning()) << "windowProc itself never ends the loop";
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// Alt+Enter and F11 take the window to the desktop's own size and back, with no mode change.
TEST_F(GLWindowTest, FullScreenKeysToggleTheDesktopSize)
{
    ASSERT_TRUE(GLWindow::create(1024, 768, false, ShowSession::showTitle));
    drainEvents();
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    const std::string desktopMode = std::to_string(desktop.w) + "x" + std::to_string(desktop.h);
    struct Case {
        const char* name;
        SDL_Keycode key;
        Uint16 mod;
        Uint8 repeat;
        bool toggles;
    } cases[] = {
        {"F11", SDLK_F11, KMOD_NONE, 0, true},
        {"F11 again", SDLK_F11, KMOD_NONE, 0, true},
        {"Alt+Enter", SDLK_RETURN, KMOD_LALT, 0, true},
        {"Alt+Enter again", SDLK_RETURN, KMOD_RALT, 0, true},
        {"Enter alone", SDLK_RETURN, KMOD_NONE, 0, false},
        {"F11 held down", SDLK_F11, KMOD_NONE, 1, false},
    };
    bool fullScreen = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = c.key;
        event.key.keysym.mod = c.mod;
        event.key.repeat = c.repeat;
        GLWindow::windowProc(event);
        if (c.toggles)
            fullScreen = !fullScreen;
        const Uint32 flags = SDL_GetWindowFlags(window);
        EXPECT_EQ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP, fullScreen);
        EXPECT_EQ(sdlMode(), desktopMode);
        EXPECT_EQ(serverMode(), desktopMode);
        if (fullScreen) {
            EXPECT_TRUE(drawableBecomes(desktop.w, desktop.h)) << drawableNow();
        } else {
            EXPECT_TRUE(drawableBecomes(1024, 768)) << drawableNow();
        }
    }
}

TEST_F(GLWindowTest, DrawableSizeFollowsTheWindow)
{
    int width = -1, height = -1;
    GLWindow::drawableSize(&width, &height);
    EXPECT_EQ(width, 0) << "no window, no drawable";
    EXPECT_EQ(height, 0);
    ASSERT_TRUE(GLWindow::create(1024, 768, false, ShowSession::showTitle));
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 800, 500);
    EXPECT_TRUE(drawableBecomes(800, 500)) << drawableNow();
}

}
