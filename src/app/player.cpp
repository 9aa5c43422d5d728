// Player: commands turned into music moves. The sheet's motion is integrated in steps of
// sheet time and only ever forward, so every seek starts it from rest and lets the next frame
// step it up to the new time, exactly as a run from the start would have.
#include "app/player.h"

#include "audio/level_meter.h"
#include "audio/music_stream.h"
#include "effects/sheet_composite.h"
#include "effects/show_constants.h"

#include <cstdint>
#include <cstdio>

namespace {

int heardPositionMs()
{
    float positionMs = 0.0f, left = 0.0f, right = 0.0f;
    MusicStream::query(&positionMs, &left, &right);
    return static_cast<int>(positionMs);
}

// m:ss of whole seconds.
std::string clockText(int positionMs)
{
    const int seconds = positionMs / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

}

namespace Player {

void apply(Command command)
{
    switch (command) {
    case Command::Pause:
        MusicStream::setPaused(!MusicStream::isPaused());
        LevelMeter::clearLevels();
        return;
    case Command::Back: {
        const int target = heardPositionMs() - seekStepMs;
        seekTo(target < 0 ? 0 : target);
        return;
    }
    case Command::Forward:
        seekTo(heardPositionMs() + seekStepMs);
        return;
    case Command::Home:
        seekTo(0);
        return;
    }
}

void seekTo(int positionMs)
{
    MusicStream::seek(positionMs < 0 ? 0 : positionMs);
    LevelMeter::clearLevels();
    resetSheetComposite();
}

bool parseStartTime(const char* text, int* positionMs)
{
    int64_t whole = 0, fraction = 0;
    int decimals = 0;
    const char* c = text;
    if (c == nullptr || *c < '0' || *c > '9')
        return false;
    for (; *c >= '0' && *c <= '9'; ++c) {
        whole = whole * 10 + (*c - '0');
        if (whole > 1000000)
            return false;
    }
    if (*c == '.') {
        for (++c; *c >= '0' && *c <= '9'; ++c) {
            if (++decimals > 3)
                return false;
            fraction = fraction * 10 + (*c - '0');
        }
        if (decimals == 0)
            return false;
    }
    if (*c != '\0')
        return false;
    for (; decimals < 3; ++decimals)
        fraction *= 10;
    const int64_t milliseconds = whole * 1000 + fraction;
    if (milliseconds > static_cast<int64_t>(showEnd * 1000.0f))
        return false;
    *positionMs = static_cast<int>(milliseconds);
    return true;
}

bool isPaused()
{
    return MusicStream::isPaused();
}

std::string title()
{
    if (!MusicStream::isPaused())
        return std::string();
    const int showEndMs = static_cast<int>(showEnd * 1000.0f);
    return "Pellum \u2014 paused " + clockText(heardPositionMs()) + " / " + clockText(showEndMs);
}

}
