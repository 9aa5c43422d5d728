// WebPage: emscripten's html5 API for the context and the keys; small hooks in web_page.js
// for the page.
#include "web/web_page.h"

#include "effects/frame_layout.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// web_page.js
extern "C" {
void pageShowStates(int ready, int running, int over, int failed);
void pageState(int showState);
void pageFailure(const char* line);
void pageFrameDrawn();
void pageTitle(const char* title);
}

namespace {

constexpr const char* canvasSelector = "#canvas";
// The drawing buffer is the show's own size before the page has a size for it, and always for
// stills; larger than the largest frame it would only cost frame time.

struct {
    bool quit = false;
    bool contextLost = false;
    bool statesTold = false;   // the page has ShowState's numbers
} state;

int stateNumber(WebPage::ShowState showState) { return static_cast<int>(showState); }

EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* event, void*)
{
    if (std::strcmp(event->key, "Escape") != 0)
        return EM_FALSE;
    state.quit = true;
    return EM_TRUE;
}

// In full screen the browser keeps Escape for itself and leaves full screen instead.
EM_BOOL onFullscreenChange(int, const EmscriptenFullscreenChangeEvent* event, void*)
{
    if (!event->isFullscreen)
        state.quit = true;
    return EM_FALSE;
}

EM_BOOL onContextLost(int, const void*, void*)
{
    state.contextLost = true;
    return EM_TRUE;
}

}

namespace WebPage {

bool createContext(bool keepPicture)
{
    emscripten_set_canvas_element_size(canvasSelector, showWidth, showHeight);
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;   // the picture is opaque, whatever its alpha channel holds
    attributes.depth = EM_FALSE;   // only the scene target tests depth; it has its own buffer
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    // WebGL 1 as it is: enabling every extension the browser has costs start-up time, and the
    // passes use none.
    attributes.enableExtensionsByDefault = EM_FALSE;
    attributes.preserveDrawingBuffer = keepPicture ? EM_TRUE : EM_FALSE;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(canvasSelector, &attributes);
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        std::fprintf(stderr, "pellum: this browser gives no WebGL context\n");
        return false;
    }
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKeyDown);
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE,
                                             onFullscreenChange);
    emscripten_set_webglcontextlost_callback(canvasSelector, nullptr, EM_TRUE, onContextLost);
    return true;
}

void fitCanvas(int* width, int* height)
{
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size(canvasSelector, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int wanted[2] = {
        std::clamp(static_cast<int>(std::lround(cssWidth * ratio)), 1, maxFrameWidth),
        std::clamp(static_cast<int>(std::lround(cssHeight * ratio)), 1, maxFrameHeight),
    };
    emscripten_get_canvas_element_size(canvasSelector, width, height);
    // A hidden canvas has no CSS size: its buffer stays as it is.
    if (cssWidth <= 0.0 || cssHeight <= 0.0 || (*width == wanted[0] && *height == wanted[1]))
        return;
    emscripten_set_canvas_element_size(canvasSelector, wanted[0], wanted[1]);
    *width = wanted[0];
    *height = wanted[1];
}

void setCanvasSize(int width, int height)
{
    int now[2] = {0, 0};
    emscripten_get_canvas_element_size(canvasSelector, &now[0], &now[1]);
    if (now[0] != width || now[1] != height)
        emscripten_set_canvas_element_size(canvasSelector, width, height);
}

bool quitRequested() { return state.quit; }

bool contextLost() { return state.contextLost; }

void clearQuit() { state.quit = false; }

void tellState(ShowState showState)
{
    if (!state.statesTold) {
        pageShowStates(stateNumber(ShowState::Ready), stateNumber(ShowState::Running), stateNumber(ShowState::Over),
                       stateNumber(ShowState::Failed));
        state.statesTold = true;
    }
    pageState(stateNumber(showState));
}

void tellFailure(const char* line) { pageFailure(line); }

void refuse(const char* line)
{
    std::fprintf(stderr, "pellum: %s\n", line);
    tellFailure(line);
}

void tellFrameDrawn() { pageFrameDrawn(); }

void setTitle(const char* title) { pageTitle(title); }

}
