// LevelMeter: the show's clock and level meter. Once per frame `update` samples the music
// position and levels of the clock the host handed over; everything else reads the stored
// values through `query`, so every consumer sees the same time within a frame. Levels are
// averaged over the last 256 frames.
#pragma once

class ShowClock;

enum ClockQuery : unsigned {
    PositionMs = 0,     // music position at the latest update, milliseconds
    MeanLevel = 1,      // mean of the left and right averages
    LeftLevel = 2,
    RightLevel = 3,
    FrameCount = 4,     // updates since program start
    MinuteOfHour = 5,   // whole minutes of the position, modulo 60
};

namespace LevelMeter {

void init();
void update(ShowClock& clock);
// Any selector outside ClockQuery gives 0.
float query(unsigned selector);
// Empties the level history, so the levels read 0 from now until music is heard again (a
// pause, a seek). The clock is not touched.
void clearLevels();
void release();

}
