// Stepped run: the show drawn frame by frame with a clock we step ourselves (frame index ×
// 1000 / rate, in whole milliseconds) instead of the sound card's, for captures and benchmarks.
// Each frame is the show session stepped to the frame's position (ShowSession::stepTo), with the
// same frame step, timeline and effects as a live run.
#pragma once

#include "app/frame_rate.h"
#include "app/stepped_frames.h"
#include "effects/frame_layout.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The pixel size a stepped run draws at. The window's own size draws into the window; any
// other size draws into an off-screen target of that size, so that no display limits it.
struct FrameSize {
    int width = showWidth;
    int height = showHeight;
};

// Where a stepped run starts in the show, and whether it plays again from 0 after the end.
struct SteppedSpan {
    int startMs = 0;     // music position of frame 0, milliseconds
    bool loop = false;   // past the end, the clock goes back to 0 and the run goes on
};

struct SteppedFrame {
    int64_t index;
    int64_t positionMs;   // the show's clock: the start, plus the frame's time in this pass
};

// Memory in KiB (0 where not reached): when the show's clock first reaches 15 s and 90 s, and at
// the first and the last frame. A run that keeps growing shows it as the difference, in the heap
// in use before the pages resident; the resident set is read after the allocator has given back
// its free pages, which it otherwise keeps after a burst.
struct MemoryFigures {
    long residentAt15 = 0, residentAt90 = 0;
    long heapAt15 = 0, heapAt90 = 0;
    long residentFirst = 0, residentLast = 0;
    long heapFirst = 0, heapLast = 0;
};

// The figures as JSON members, `"peak_rss_kib":…` to `"heap_last_kib":…`, for a JSON line.
std::string memoryJsonMembers(const MemoryFigures& memory, long peakResidentKiB);

struct SteppedRun {
    int64_t frames = 0;                  // frames drawn and handed to the sink
    std::vector<double> frameSeconds;    // wall time of each frame, presentation included
    double firstFrameAfterStart = 0.0;   // seconds from process start to the first presented frame
    int64_t wraps = 0;                   // times a looping run went back to 0
    int64_t lastPositionMs = 0;          // the show's clock at the last frame
    MemoryFigures memory;
    bool interrupted = false;            // the user quit (Escape, window closed, Ctrl+C)
    std::string error;                   // why nothing could be drawn at the size; empty when it could
};

// Called with each frame still in the framebuffer drawn into (the window's back buffer or the
// off-screen target), which glReadPixels reads; false stops the run after that frame.
using FrameSink = std::function<bool(const SteppedFrame&)>;
// Whether a frame is drawn; the others are stepped over (clock and music only). Empty: all.
using FrameFilter = std::function<bool(int64_t index)>;

// Plays the music offline from the span's start and draws up to maxFrames frames. The music
// heard up to the end of the last frame is appended to pcm when given (stereo, 16-bit, 44100 Hz);
// a looping run appends each pass's music in turn.
// Needs Demo::init with offline music. When the GL cannot draw at `size`, nothing is drawn and
// `error` says why.
SteppedRun runSteppedShow(const FrameRate& rate, int64_t maxFrames, std::vector<int16_t>* pcm,
                          const FrameSink& sink, const FrameFilter& draws = FrameFilter(),
                          FrameSize size = FrameSize(), SteppedSpan span = SteppedSpan());
