// The page's link table, compiled alone with the show's app layer: the queries a person can
// write, each read into its request or refused with its one line. The video's choices are
// faked with the page's (web_video.cpp needs the browser); the show's frames are the real ones.
#include "app/frame_times.h"
#include "app/stepped_frames.h"
#include "web/web_benchmark.h"
#include "web/web_link.h"

#include <gtest/gtest.h>

#include <string>

// The benchmark's frame count comes from the real steppedFrameCount at benchmarkRate; the tests
// expect 5766, the number the refusal message gives for 60 fps.
int64_t WebBenchmark::showFrameCount() { return steppedFrameCount(benchmarkRate); }
// Only 30 and 60 count as video rates, matching the "(30 or 60)" in the fps refusal.
bool WebVideo::isVideoRate(int fps) { return fps == 30 || fps == 60; }
bool WebVideo::isVideoSize(int width, int height)
{
    return (width == 1024 && height == 768) || (width == 1440 && height == 1080) || (width == 1920 && height == 1440);
}
// This text is quoted verbatim inside the size refusal.
std::string WebVideo::videoSizeChoices() { return "1024x768, 1440x1080 or 1920x1440"; }

namespace {

using WebLink::Mode;

struct Case {
    const char* query;
    const char* refusal;   // nullptr: followed
};

// Reads one query and returns its refusal; also checks that read returns true exactly when it left
// the refusal empty, so an accepted query compares equal to "".
std::string readRefusal(const char* query, WebLink::Request* request)
{
    // Starts empty, so a read that never writes it counts as followed.
    std::string refusal;
    const bool followed = WebLink::read(query, request, &refusal);
    EXPECT_EQ(followed, refusal.empty()) << query;
    return refusal;
}

}

TEST(WebLink, RefusesEachBadValueWithItsLine)
{
    // Worked limits: start 95 at 30 fps leaves (96.1 − 95) × 30 = 33 frames, and 95.05 at 60 fps
    // leaves 1.05 × 60 = 63. At start 96.1 the start is refused before frames is even parsed.
    const Case cases[] = {
        {"?frame=abc&fps=60", "frame=abc is not a frame number"},
        {"?frame=-5&fps=60", "frame=-5 is not a frame number"},
        {"?frame=&fps=60", "frame= is not a frame number"},
        {"?frame=10000001", "frame=10000001 is not a frame number"},
        {"?frame=10&fps=0", "fps=0 is not a frame rate"},
        {"?frame=10&fps=sixty", "fps=sixty is not a frame rate"},
        {"?frame=abc&fps=0", "frame=abc is not a frame number"},   // the frame is judged first
        {"?benchmark&frames=0", "frames=0 is not a frame count"},
        {"?benchmark&frames=abc", "frames=abc is not a frame count"},
        {"?benchmark&frames=-3", "frames=-3 is not a frame count"},
        {"?benchmark&frames=", "frames= is not a frame count"},
        {"?benchmark&frames=5767", "frames=5767 is more than the show's 5766 frames at 60 fps"},
        {"?start=abc", "start=abc is not a time of the show (seconds from 0 to 96.1)"},
        {"?start=97", "start=97 is not a time of the show (seconds from 0 to 96.1)"},
        {"?start=-1&loop", "start=-1 is not a time of the show (seconds from 0 to 96.1)"},
        {"?video&start=abc", "start=abc is not a time of the show (seconds from 0 to 96.1)"},
        {"?video&fps=25", "fps=25 is not a rate a video can have (30 or 60)"},
        {"?video&fps=sixty", "fps=sixty is not a rate a video can have (30 or 60)"},
        {"?video&fps=", "fps= is not a rate a video can have (30 or 60)"},
        {"?video&size=800x600", "size=800x600 is not a size a video can have (1024x768, 1440x1080 or 1920x1440)"},
        {"?video&size=1024", "size=1024 is not a size a video can have (1024x768, 1440x1080 or 1920x1440)"},
        {"?video&frames=0", "frames=0 is not a frame count"},
        {"?video&frames=-3", "frames=-3 is not a frame count"},
        {"?video&start=95&frames=100", "frames=100 is more than the 33 frames from 95 s to the show's end at 30 fps"},
        {"?video&start=96.1", "start=96.1 leaves no frame before the show's end"},
        {"?video&start=96.1&frames=abc", "start=96.1 leaves no frame before the show's end"},
        {"?video&start=95.05&fps=60&frames=9999", "frames=9999 is more than the 63 frames from 95.05 s to the show's end at 60 fps"},
    };
    for (const Case& c : cases) {
        // A fresh Request per case, so no earlier read's fields carry over.
        WebLink::Request request;
        EXPECT_EQ(readRefusal(c.query, &request), c.refusal) << c.query;
    }
}

TEST(WebLink, ReadsTheModeAndItsValues)
{
    // One Request is reused through this whole test, so each read below is judged only on the
    // fields it sets.
    WebLink::Request request;
    EXPECT_EQ(readRefusal("", &request), "");
    EXPECT_EQ(request.mode, Mode::Show);
    EXPECT_EQ(request.startMs, 0);
    EXPECT_FALSE(request.loop);

    EXPECT_EQ(readRefusal("?start=4.5&loop", &request), "");
    EXPECT_EQ(request.mode, Mode::Show);
    // Start is given in seconds and kept in milliseconds: 4.5 becomes 4500.
    EXPECT_EQ(request.startMs, 4500);
    EXPECT_TRUE(request.loop);

    // A still's rate: 60 when absent or empty, else as written (kept for its refusal).
    EXPECT_EQ(readRefusal("?frame=150", &request), "");
    EXPECT_EQ(request.mode, Mode::Still);
    EXPECT_EQ(request.frame, 150);
    EXPECT_EQ(request.rate.frames, 60);
    EXPECT_EQ(request.rateText, "60");
    EXPECT_EQ(readRefusal("?frame=150&fps=", &request), "");
    EXPECT_EQ(request.rateText, "60");
    // The rate keeps its fraction as frames over seconds, 60000 over 1001; the unparseable start
    // is ignored because a still has no start.
    EXPECT_EQ(readRefusal("?frame=7&fps=60000/1001&start=abc", &request), "");   // a still has no start
    EXPECT_EQ(request.rate.frames, 60000);
    EXPECT_EQ(request.rate.seconds, 1001);
    EXPECT_EQ(request.rateText, "60000/1001");

    // Without a count, the whole show; the benchmark comes before a still.
    EXPECT_EQ(readRefusal("?benchmark&frame=3", &request), "");
    EXPECT_EQ(request.mode, Mode::Benchmark);
    // With no count, this equals showFrameCount, the whole show at 60 fps.
    EXPECT_EQ(request.benchmarkFrames, 5766);
    EXPECT_EQ(readRefusal("?benchmark&frames=330", &request), "");
    EXPECT_EQ(request.benchmarkFrames, 330);

    EXPECT_EQ(readRefusal("?video", &request), "");
    EXPECT_EQ(request.mode, Mode::Video);
    EXPECT_EQ(request.video.startMs, 0);
    EXPECT_EQ(request.video.fps, 30);
    EXPECT_EQ(request.video.frames, 2883);   // the whole show at 30 fps
    EXPECT_EQ(request.video.width, 1024);
    // 40 s becomes 40000 ms; all four video values are taken from the query.
    EXPECT_EQ(readRefusal("?video&start=40&fps=60&size=1920x1440&frames=12", &request), "");
    EXPECT_EQ(request.video.startMs, 40000);
    EXPECT_EQ(request.video.fps, 60);
    EXPECT_EQ(request.video.frames, 12);
    EXPECT_EQ(request.video.width, 1920);
    EXPECT_EQ(request.video.height, 1440);
}

TEST(WebLink, SplitsTheQueryAsTheBrowserDoes)
{
    WebLink::Request request;
    // %XX and '+' decoded; the first of a name counts; pieces without '=' are present and empty.
    EXPECT_EQ(readRefusal("?frame=%31%32&fps=30", &request), "");
    EXPECT_EQ(request.frame, 12);
    EXPECT_EQ(readRefusal("?frame=5&frame=abc", &request), "");
    EXPECT_EQ(request.frame, 5);
    // Empty pieces between '&' are skipped without effect.
    EXPECT_EQ(readRefusal("?&&frame=5&", &request), "");
    EXPECT_EQ(request.frame, 5);
    // Names are decoded too, so "fr%61me" is read as frame.
    EXPECT_EQ(readRefusal("?fr%61me=9", &request), "");
    EXPECT_EQ(request.mode, Mode::Still);
    EXPECT_EQ(request.frame, 9);
    // '+' becomes a space, and the refusal quotes the decoded value.
    EXPECT_EQ(readRefusal("?frame=1+2", &request), "frame=1 2 is not a frame number");
    // A malformed escape stays as written and is refused as it stands.
    EXPECT_EQ(readRefusal("?frame=%zz", &request), "frame=%zz is not a frame number");
    // Parameters no rule names are the page's.
    EXPECT_EQ(readRefusal("?greeting=abc&decoder=wasm", &request), "");
    // Unknown parameters leave the mode at Show and cause no refusal.
    EXPECT_EQ(request.mode, Mode::Show);
}
