// A seek lands on the picture a run to that time would show: after a run to 60 s and seeks
// back and forth, each frame equals the one a stepped run from the start drew at the same
// music position. The sheet's motion, stepped only forward, is the part a seek could get wrong.
#include "app/demo.h"
#include "app/frame_rate.h"
#include "app/show_session.h"
#include "app/stepped_run.h"
#include "audio/music_clocks.h"
#include "audio/music_stream.h"
#include "effects/frame_layout.h"
#include "gpu/frame_readback.h"
#include "platform/gl_window.h"
#include "source_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// Pixels that differ in some channel.
int differingPixels(const RgbaImage& a, const RgbaImage& b)
{
    if (a.width != b.width || a.height != b.height)
        return a.width * a.height + 1;
    int count = 0;
    for (size_t i = 0; i < a.pixels.size(); i += 4)
        if (!std::equal(a.pixels.begin() + i, a.pixels.begin() + i + 4, b.pixels.begin() + i))
            ++count;
    return count;
}

}

TEST(SeekStill, EachSeekDrawsTheSteppedRunsFrameAtThatTime)
{
    GLWindow::registerClass();
    MusicStream::resetSlots();
    std::string error;
    ASSERT_TRUE(Demo::init(ScreenChoice::Windowed, MusicOutput::Offline, sourceDataFolder(), &error)) << error;
    GLWindow::setVsync(false);
    int width = 0, height = 0;
    GLWindow::drawableSize(&width, &height);

    const auto drawAt = [&](RgbaImage* image) {
        const bool drawn = ShowSession::tick(width, height) == ShowSession::Tick::Drawn;
        if (drawn && image != nullptr)
            readFrame(width, height, *image);
        return drawn;
    };

    // A show drawn to 12 s before the stepped run must leave no trace in it.
    ShowSession::play(12000, false);
    Demo::offlineClock().stepTo(12000);
    ASSERT_TRUE(drawAt(nullptr));

    // The stepped run from 0 at 1000 frames a second has a frame at every whole millisecond;
    // it draws only those at the table's times.
    const std::vector<int64_t> times = {0, 4999, 5000, 45000, 96000};
    std::map<int64_t, RgbaImage> stepped;
    const auto keep = [&](const SteppedFrame& frame) {
        readFrame(width, height, stepped[frame.positionMs]);
        return frame.positionMs < times.back();
    };
    const auto atTableTime = [&](int64_t index) { return std::count(times.begin(), times.end(), index) > 0; };
    runSteppedShow(FrameRate{1000, 1}, INT64_MAX, nullptr, keep, atTableTime, FrameSize{width, height});
    ASSERT_EQ(stepped.size(), times.size());

    // A show that has played to 60 s, then seeks in an order that goes back as well as on;
    // between seeks it plays 2 s further, so each seek leaves a different history behind.
    // The stepped run stopped and forgot the music; the live part opens it again.
    const std::string music = std::string(sourceDataFolder()) + "/chicken-surplus.ogg";
    ASSERT_TRUE(MusicStream::open(music.c_str()));
    ShowSession::play(60000, false);
    ASSERT_TRUE(drawAt(nullptr));
    for (const int64_t target : {45000, 4999, 96000, 0, 5000, 45000}) {
        ShowSession::seekTo(static_cast<int>(target));
        RgbaImage image;
        ASSERT_TRUE(drawAt(&image)) << target;
        const int differing = differingPixels(image, stepped[target]);
        EXPECT_EQ(differing, 0) << "seek to " << target << " ms";
        std::printf("seek to %lld ms: %d of %d pixels differ from the stepped run's frame\n",
                    static_cast<long long>(target), differing, width * height);
        Demo::offlineClock().stepTo(target + 2000);
        ASSERT_TRUE(drawAt(nullptr) || target + 2000 > 96100);
    }
    // Past the end, the show is over.
    ShowSession::seekTo(97000);
    EXPECT_FALSE(drawAt(nullptr));
    ShowSession::stop();
    Demo::shutdown();
}
