// WebPlayer: the page's keydown and touch listeners queue commands in Module.pellumPlayer; each
// frame takes them in order. Paused, the music is stopped and WebAudio's position holds.
#include "web/web_player.h"

#include "app/player.h"
#include "app/start_time.h"
#include "audio/music_stream.h"
#include "web/web_audio.h"
#include "web/web_page.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr char showTitle[] = "P e l l u m";

struct {
    int startMs = 0;
    bool loop = false;
    bool paused = false;
    std::string title;   // shown now; empty: the show's own
} state;

// Commands as Player::Command numbers; a tap (a touch that ends on the canvas) pauses. The keys
// the show uses keep their page defaults (scrolling) from happening.
EM_JS(void, listenForInput, (), {
    var player = Module.pellumPlayer = {commands: []};
    var keys = {' ': 0, 'ArrowLeft': 1, 'ArrowRight': 2, 'Home': 3};
    window.addEventListener('keydown', function(event) {
        if (!(event.key in keys)) return;
        player.commands.push(keys[event.key]);
        event.preventDefault();
    });
    document.getElementById('canvas').addEventListener('touchend', function(event) {
        if (event.changedTouches.length != 1) return;
        player.commands.push(0);
        event.preventDefault();
    });
});

EM_JS(int, takeCommand, (), {
    var player = Module.pellumPlayer;
    return player && player.commands.length ? player.commands.shift() : -1;
});

EM_JS(void, dropCommands, (), {
    if (Module.pellumPlayer) Module.pellumPlayer.commands = [];
});

// The link's parameter as a new C string (freed by the caller), null when absent; an empty
// string when present without a value.
EM_JS(char*, linkParameter, (const char* name), {
    var params = new URLSearchParams(location.search);
    var key = UTF8ToString(name);
    if (!params.has(key)) return 0;
    var value = params.get(key);
    var size = lengthBytesUTF8(value) + 1;
    var text = _malloc(size);
    stringToUTF8(value, text, size);
    return text;
});

void showPausedTitle()
{
    const std::string title = Player::title();
    if (title == state.title)
        return;
    WebPage::setTitle(title.empty() ? showTitle : title.c_str());
    state.title = title;
}

}

namespace WebPlayer {

bool readLink()
{
    char* loop = linkParameter("loop");
    state.loop = loop != nullptr;
    std::free(loop);
    char* start = linkParameter("start");
    const bool good = start == nullptr || parseStartTime(start, &state.startMs);
    if (!good)
        std::fprintf(stderr, "pellum: start=%s is not a time of the show (seconds from 0 to 96.1)\n", start);
    std::free(start);
    if (good)
        listenForInput();
    return good;
}

void start()
{
    state.paused = false;
    dropCommands();
    if (state.startMs > 0)
        Player::seekTo(state.startMs);
}

void followInput()
{
    for (int command = takeCommand(); command >= 0; command = takeCommand())
        Player::apply(static_cast<Player::Command>(command));
}

void frameShown()
{
    showPausedTitle();
}

bool loops()
{
    return state.loop;
}

}

namespace MusicStream {

void seek(int positionMs)
{
    if (state.paused)
        WebAudio::holdAt(positionMs);
    else
        WebAudio::playFrom(positionMs);
}

void setPaused(bool paused)
{
    if (paused == state.paused)
        return;
    state.paused = paused;
    float positionMs = 0.0f, left = 0.0f, right = 0.0f;
    WebAudio::query(&positionMs, &left, &right);
    if (paused)
        WebAudio::stop();
    else
        WebAudio::playFrom(static_cast<int>(positionMs));
}

bool isPaused()
{
    return state.paused;
}

}
