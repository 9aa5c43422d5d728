// WebPage: emscripten's html5 API for the context and the keys; small EM_JS hooks for the page.
#include "web/web_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* canvasSelector = "#canvas";

struct {
    bool quit = false;
    bool contextLost = false;
} state;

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

EM_JS(void, pageState, (int showState), {
    if (window.pellumPage) window.pellumPage.showState(showState);
});

EM_JS(void, pageFrameDrawn, (), {
    if (window.pellumPage) window.pellumPage.frameDrawn();
});

EM_JS(void, pageTitle, (const char* title), { document.title = UTF8ToString(title); });

}

namespace WebPage {

bool createContext(bool keepPicture)
{
    emscripten_set_canvas_element_size(canvasSelector, 1024, 768);
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;   // the picture is opaque, whatever its alpha channel holds
    attributes.depth = EM_FALSE;   // only the scene target tests depth; it has its own buffer
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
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

bool quitRequested() { return state.quit; }

bool contextLost() { return state.contextLost; }

void clearQuit() { state.quit = false; }

void tellState(ShowState showState) { pageState(static_cast<int>(showState)); }

void tellFrameDrawn() { pageFrameDrawn(); }

void setTitle(const char* title) { pageTitle(title); }

}
