// Player: commands turned into music moves. The picture needs nothing more: the sheet's motion
// follows the clock wherever a seek puts it (effects/sheet_motion.h).
#include "app/player.h"

#include "audio/level_meter.h"
#include "audio/show_clock.h"
#include "effects/show_constants.h"

#include <cstdint>
#include <cstdio>

namespace {

int heardPositionMs(ShowClock& clock)
{
    float positionMs = 0.0f, left = 0.0f, right = 0.0f;
    clock.query(&positionMs, &left, &right);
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

void apply(ShowClock& clock, Command command)
{
    switch (command) {
    case Command::Pause:
        if (clock.isPaused()) {
            clock.setPaused(false);
        } else {
            // Held where the frame on screen was drawn, not where the music is heard a moment
            // later, so pausing moves no pixel; resuming plays on from the same place.
            const int shownMs = static_cast<int>(LevelMeter::query(PositionMs));
            clock.setPaused(true);
            clock.seek(shownMs);
        }
        LevelMeter::clearLevels();
        return;
    case Command::Back: {
        const int target = heardPositionMs(clock) - seekStepMs;
        seekTo(clock, target < 0 ? 0 : target);
        return;
    }
    case Command::Forward:
        seekTo(clock, heardPositionMs(clock) + seekStepMs);
        return;
    case Command::Home:
        seekTo(clock, 0);
        return;
    }
}

void seekTo(ShowClock& clock, int positionMs)
{
    clock.seek(positionMs < 0 ? 0 : positionMs);
    LevelMeter::clearLevels();
}

std::string title(ShowClock& clock)
{
    if (!clock.isPaused())
        return std::string();
    const int showEndMs = static_cast<int>(showEnd * 1000.0f);
    return "Pellum \u2014 paused " + clockText(heardPositionMs(clock)) + " / " + clockText(showEndMs);
}

}
