// The timeline director, compiled alone with recording fakes of the clock, the effects and
// the GL clear.
#include "app/timeline.h"
#include "audio/level_meter.h"
#include "effects/frame_layout.h"
#include "effects/logo_overlay.h"
#include "effects/sheet_composite.h"
#include "effects/text_sequence.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

enum CallKind { ClearColor, ClearDepth, Clear, Logo, Sheet, Text };

// One logged call: the kind plus up to four float arguments, unset ones left at 0, so an
// expectation such as {Sheet, time} also requires the fake to have left b, c and d at 0.
struct Call {
    CallKind kind;
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;

    bool operator==(const Call& o) const
    {
        // Exact float equality works because the expectations are built with the same float
        // arithmetic the timeline is expected to use (see the seconds lambda below).
        return kind == o.kind && a == o.a && b == o.b && c == o.c && d == o.d;
    }
};

std::ostream& operator<<(std::ostream& out, const Call& call)
{
    // Indexed by call.kind, so this list must keep the order of CallKind.
    const char* names[] = {"clearColor", "clearDepth", "clear", "logo", "sheet", "text"};
    return out << names[call.kind] << "(" << call.a << ", " << call.b << ", " << call.c << ", "
               << call.d << ")";
}

// The fake clock: each case sets it before calling Timeline::frame, and LevelMeter::query hands it
// back.
float clockPositionMs = 0.0f;
// The single log every fake appends to, in call order; each case clears it first.
std::vector<Call> calls;
// Each pass must draw into the layout the frame was given.
const FrameLayout givenLayout{1920, 1080, 240, 0, 1440, 1080};
// Stays null unless some pass received a layout at a different address than givenLayout; checked
// once after all cases.
const FrameLayout* passedLayout = nullptr;

// Compares addresses, not contents, so a pass handed an equal copy of the layout is caught too.
void passed(const FrameLayout& layout)
{
    if (&layout != &givenLayout)
        passedLayout = &layout;
}

}

// Any selector other than PositionMs reads as -1, so the timeline only sees the fake clock through
// the position query.
float LevelMeter::query(unsigned selector)
{
    return selector == PositionMs ? clockPositionMs : -1.0f;
}

// The mode is logged as a float in c; d stays 0.
void drawLogoOverlay(float elapsed, float duration, int mode, const FrameLayout& layout)
{
    calls.push_back({Logo, elapsed, duration, static_cast<float>(mode)});
    passed(layout);
}

void drawSheetComposite(float time, const FrameLayout& layout)
{
    calls.push_back({Sheet, time});
    passed(layout);
}

void drawTextSequence(float time, float startTime, const FrameLayout& layout)
{
    calls.push_back({Text, time, startTime});
    passed(layout);
}

extern "C" {
// These GL entry points are defined here with C linkage so they log instead of drawing. glClear's
// mask is logged as a float; 0x4100 (color | depth bits) is exact in a float.
void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) { calls.push_back({ClearColor, r, g, b, a}); }
void glClearDepth(GLclampd depth) { calls.push_back({ClearDepth, static_cast<float>(depth)}); }
void glClear(GLbitfield mask) { calls.push_back({Clear, static_cast<float>(mask)}); }
}

TEST(Timeline, PhaseBoundariesDrawTheRightEffectsWithExactTimes)
{
    const float bothBuffers = static_cast<float>(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Every case's log starts with this clear, even past the show's end, where frame returns false
    // and nothing else is drawn.
    const std::vector<Call> clear = {{ClearColor, 0, 0, 0, 0}, {ClearDepth, 1}, {Clear, bothBuffers}};
    // Show time is the position times the float 0.001; the sheet time is that minus 5.
    auto seconds = [](float ms) { return ms * 0.001f; };
    struct Case {
        float positionMs;
        bool result;
        std::vector<Call> drawn;
    };
    // Traced boundaries: before 5000 ms only logo mode 0 and text; from 5000 ms the sheet runs on
    // time minus 5 s and the logo switches to mode 1 with that same elapsed time; from 10000 ms
    // the logo stops; 96099 ms is the last drawn frame and 96100 ms returns false. Text always
    // gets the show time with start 0, and the draw order is sheet, logo, text.
    const Case cases[] = {
        {0.0f, true, {{Logo, 0.0f, 5.0f, 0.0f}, {Text, 0.0f, 0.0f}}},
        {2500.0f, true, {{Logo, 2.5f, 5.0f, 0.0f}, {Text, 2.5f, 0.0f}}},
        {4999.0f, true, {{Logo, seconds(4999), 5.0f, 0.0f}, {Text, seconds(4999), 0.0f}}},
        {5000.0f, true, {{Sheet, 0.0f}, {Logo, 0.0f, 5.0f, 1.0f}, {Text, 5.0f, 0.0f}}},
        {9999.0f, true,
         {{Sheet, seconds(9999) - 5.0f}, {Logo, seconds(9999) - 5.0f, 5.0f, 1.0f}, {Text, seconds(9999), 0.0f}}},
        {10000.0f, true, {{Sheet, 5.0f}, {Text, 10.0f, 0.0f}}},
        {96099.0f, true, {{Sheet, seconds(96099) - 5.0f}, {Text, seconds(96099), 0.0f}}},
        {96100.0f, false, {}},
        {150000.0f, false, {}},
    };
    for (const Case& c : cases) {
        clockPositionMs = c.positionMs;
        calls.clear();
        // givenLayout itself is passed, so the address check in passed() can match it.
        EXPECT_EQ(Timeline::frame(givenLayout), c.result) << c.positionMs << " ms";
        std::vector<Call> expected = clear;
        expected.insert(expected.end(), c.drawn.begin(), c.drawn.end());
        EXPECT_EQ(calls, expected) << c.positionMs << " ms";
    }
    EXPECT_EQ(passedLayout, nullptr) << "a pass was handed another layout than the frame's";
}
