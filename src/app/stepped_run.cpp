// Stepped run: the frame loop of a live run with the clock taken from the frame index.
#include "app/stepped_run.h"

#include "app/demo.h"
#include "app/show_session.h"
#include "app/timeline.h"
#include "audio/music_clocks.h"
#include "effects/frame_layout.h"
#include "gpu/pass_clock.h"
#include "gpu/render_target.h"
#include "platform/gl_window.h"
#include "platform/process.h"

#include <chrono>
#include <cstdio>

namespace {

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The music of the run's frames: exactly frames × 44100 / rate samples per channel, the last
// pass's music rendered up to endMs; then the music stops.
void finishMusicSpan(const FrameRate& rate, int64_t frames, int64_t endMs, std::vector<int16_t>* pcm)
{
    if (pcm == nullptr) {
        ShowSession::stop();
        return;
    }
    ShowSession::finishAt(endMs + 1);
    pcm->resize(static_cast<size_t>(steppedMusicFrames(rate, frames)) * 2);
}

// The figures at the first frame and when the clock first passes 15 s and 90 s; the last frame's
// are taken once the run ends (recordLastMemory). Each reading first has the allocator walk its
// arenas to give back free pages, so it is done at those points only.
void recordMemory(int64_t positionMs, MemoryFigures& memory)
{
    const auto read = [](long& resident, long& heap) {
        resident = Process::residentHeldKiB();
        heap = Process::heapInUseKiB();
    };
    if (memory.residentFirst == 0)
        read(memory.residentFirst, memory.heapFirst);
    if (memory.residentAt15 == 0 && positionMs >= 15000)
        read(memory.residentAt15, memory.heapAt15);
    if (memory.residentAt90 == 0 && positionMs >= 90000)
        read(memory.residentAt90, memory.heapAt90);
}

void recordLastMemory(MemoryFigures& memory)
{
    if (memory.residentFirst == 0)
        return;
    memory.residentLast = Process::residentHeldKiB();
    memory.heapLast = Process::heapInUseKiB();
}

}

std::string memoryJsonMembers(const MemoryFigures& memory, long peakResidentKiB)
{
    char text[400];
    std::snprintf(text, sizeof text,
                  "\"peak_rss_kib\":%ld,\"rss_15s_kib\":%ld,\"rss_90s_kib\":%ld,\"heap_15s_kib\":%ld,"
                  "\"heap_90s_kib\":%ld,\"rss_first_kib\":%ld,\"rss_last_kib\":%ld,\"heap_first_kib\":%ld,"
                  "\"heap_last_kib\":%ld",
                  peakResidentKiB, memory.residentAt15, memory.residentAt90, memory.heapAt15, memory.heapAt90,
                  memory.residentFirst, memory.residentLast, memory.heapFirst, memory.heapLast);
    return text;
}

SteppedRun runSteppedShow(const FrameRate& rate, int64_t maxFrames, std::vector<int16_t>* pcm,
                          const FrameSink& sink, const FrameFilter& draws, FrameSize size, SteppedSpan span)
{
    SteppedRun run;
    int windowWidth = 0, windowHeight = 0;
    GLWindow::drawableSize(&windowWidth, &windowHeight);
    // No depth buffer: the passes drawn into the frame test no depth.
    RenderTarget offscreen;
    const bool inWindow = windowWidth == size.width && windowHeight == size.height;
    if (!inWindow && !offscreen.create(size.width, size.height, RenderTarget::Mipmaps::None,
                                       RenderTarget::Depth::None, &run.error))
        return run;
    const FrameLayout layout = fitFrameLayout(size.width, size.height);
    // Buffer swap and, in a capture, the frame's readback.
    const PassClock::Pass presentPass = PassClock::registerPass("present");
    Demo::offlineClock().setMusicSink(pcm);
    ShowSession::play(span.startMs, false);
    // The frame and the music position at which the current pass began.
    int64_t passFirstFrame = 0;
    int64_t passStartMs = span.startMs;
    const auto positionOf = [&](int64_t index) { return passStartMs + framePositionMs(index - passFirstFrame, rate); };
    for (int64_t index = 0; index < maxFrames; ++index) {
        if (!GLWindow::isRunning()) {
            run.interrupted = true;
            break;
        }
        const auto frameStart = std::chrono::steady_clock::now();
        PassClock::startFrame();
        GLWindow::pumpMessage();
        if (span.loop && Timeline::isOver(static_cast<float>(positionOf(index)))) {
            // The pass's music up to its end, then the show again from 0.
            ShowSession::loopAt(positionOf(index));
            passFirstFrame = index;
            passStartMs = 0;
            ++run.wraps;
        }
        const SteppedFrame frame{index, positionOf(index)};
        if (draws && !draws(index)) {
            ShowSession::stepOver(frame.positionMs);
            if (Timeline::isOver(static_cast<float>(frame.positionMs)))
                break;
            ++run.frames;
            recordMemory(frame.positionMs, run.memory);
            continue;
        }
        if (!inWindow)
            offscreen.beginDrawing();
        const bool drawn = ShowSession::stepTo(frame.positionMs, layout);
        bool goOn = false;
        if (drawn) {
            PassClock::begin(presentPass);
            goOn = sink(frame);
        }
        if (!inWindow)
            offscreen.endDrawing();
        if (!drawn)
            break;
        GLWindow::swapBuffers();
        PassClock::endFrame();
        recordMemory(frame.positionMs, run.memory);
        run.lastPositionMs = frame.positionMs;
        run.frameSeconds.push_back(secondsSince(frameStart));
        if (run.frames++ == 0)
            run.firstFrameAfterStart = Process::secondsSinceStart();
        if (!goOn)
            break;
    }
    recordLastMemory(run.memory);
    finishMusicSpan(rate, run.frames, positionOf(run.frames), pcm);
    Demo::offlineClock().setMusicSink(nullptr);
    return run;
}
