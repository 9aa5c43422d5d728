// Stepped frames: counted as a stepped run draws them, until the timeline says the show is over;
// their music in whole frames of the mix, truncated.
#include "app/stepped_frames.h"

#include "app/timeline.h"
#include "audio/music_stream.h"

int64_t steppedFrameCount(const FrameRate& rate, int startMs)
{
    int64_t frames = 0;
    while (!Timeline::isOver(static_cast<float>(startMs + framePositionMs(frames, rate))))
        ++frames;
    return frames;
}

int64_t steppedMusicFrames(const FrameRate& rate, int64_t frames)
{
    return frames * MusicStream::mixRate * rate.seconds / rate.frames;
}
