// Player: commands turned into music moves. The picture needs nothing more: the sheet's motion
// follows the clock wherever a seek puts it (effects/sheet_motion.h).
#include "app/player.h"

#include "audio/level_meter.h"
#include "audio/music_stream.h"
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
        if (MusicStream::isPaused()) {
            MusicStream::setPaused(false);
        } else {
            // Held where the frame on screen was drawn, not where the music is heard a moment
            // later, so pausing moves no pixel; resuming plays on from the same place.
            const int shownMs = static_cast<int>(LevelMeter::query(PositionMs));
            MusicStream::setPaused(true);
            MusicStream::seek(shownMs);
        }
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
