// Sheet motion: rest grid, amplitude ramp, swing at sheet time 0, fade and logo phase.
#include "effects/sheet_motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

TEST(SheetMotion, RestGridIsAFlat4By2Rectangle)
{
    const float xs[4] = {2.0f, 0.6666666f, -0.6666667f, -2.0f};
    const float ys[4] = {1.0f, 0.3333333f, -0.3333334f, -1.0f};
    const BezierPatch grid = sheetRestGrid();
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const Vec3& p = grid.controlPoints[4 * i + j];
            EXPECT_FLOAT_EQ(p.x, xs[i]) << i << "," << j;
            EXPECT_FLOAT_EQ(p.y, ys[j]) << i << "," << j;
            EXPECT_EQ(p.z, 0.0f);
        }
    }
}

TEST(SheetMotion, AmplitudeClimbsFor1200FramesThenHolds)
{
    float amplitude = 0.0f;
    amplitude = nextSheetAmplitude(amplitude);
    EXPECT_EQ(amplitude, 0.0025f);
    for (int frame = 2; frame <= 1200; ++frame)
        amplitude = nextSheetAmplitude(amplitude);
    EXPECT_FLOAT_EQ(amplitude, 3.000045f);
    EXPECT_GE(amplitude, 3.0f);
    EXPECT_EQ(nextSheetAmplitude(amplitude), amplitude);

    float previous = 0.0f;
    for (int frame = 1; frame < 1200; ++frame)
        previous = nextSheetAmplitude(previous);
    EXPECT_LT(previous, 3.0f) << "the 1199th frame must still be below 3";
}

namespace {

// The four inner points after the swing, and the twelve outer ones left at rest.
struct SwungPoints {
    float time, amplitude;   // sheet seconds, units
    Vec3 points[4];          // points 5, 6, 9 and 10
    float tolerance;
};

// At sheet time 0 both angles are 0: points 5 and 10 collapse, 6 and 9 scale by −A and A.
SwungPoints atTimeZero(float a)
{
    return {0.0f, a,
            {Vec3(0.0f, 0.0f, -a), Vec3(-0.6666666f * a, 0.3333334f * a, -a),
             Vec3(-0.6666667f * a, 0.3333333f * a, 0.0f), Vec3(0.0f, 0.0f, 0.0f)},
            1e-6f};
}

}

TEST(SheetMotion, SwungPoints)
{
    const SwungPoints cases[] = {
        atTimeZero(0.0025f),
        atTimeZero(1.0f),
        atTimeZero(3.000045f),
        // At 45 s a1 is a quarter turn and a2 a half turn: point 5 scales by −sin(a1)·A with z
        // −cos(a1)·A, 6 by −cos(a2)·A with the same z, 9 by cos(a1)·A with z −sin(a2)·A, 10 by
        // sin(a1)·A with z −sin(a1)·A.
        {45.0f, 2.0f,
         {Vec3(0.6666666f * -2.0f, 0.3333333f * -2.0f, 0.0f), Vec3(0.6666666f * 2.0f, -0.3333334f * 2.0f, 2.0f),
          Vec3(0.0f, 0.0f, 0.0f), Vec3(-0.6666667f * 2.0f, -0.3333334f * 2.0f, -2.0f)},
         1e-5f},
    };
    const int inner[4] = {5, 6, 9, 10};
    const BezierPatch rest = sheetRestGrid();
    for (const SwungPoints& c : cases) {
        SCOPED_TRACE(testing::Message() << "time " << c.time << " s, A " << c.amplitude);
        BezierPatch patch = sheetRestGrid();
        swingSheetPoints(patch, c.time, c.amplitude);
        for (int n = 0; n < 4; ++n) {
            const Vec3& p = patch.controlPoints[inner[n]];
            EXPECT_NEAR(p.x, c.points[n].x, c.tolerance) << "point " << inner[n];
            EXPECT_NEAR(p.y, c.points[n].y, c.tolerance) << "point " << inner[n];
            EXPECT_NEAR(p.z, c.points[n].z, c.tolerance) << "point " << inner[n];
        }
        for (int k : {0, 1, 2, 3, 4, 7, 8, 11, 12, 13, 14, 15}) {
            EXPECT_EQ(patch.controlPoints[k].x, rest.controlPoints[k].x) << k;
            EXPECT_EQ(patch.controlPoints[k].y, rest.controlPoints[k].y) << k;
            EXPECT_EQ(patch.controlPoints[k].z, 0.0f) << k;
        }
    }
}

TEST(SheetMotion, OnTheFirstFrameTheSheetIsFlatAtAnyTime)
{
    for (const float time : {0.0f, 17.0f, 45.0f, 91.0f}) {
        BezierPatch patch = sheetRestGrid();
        swingSheetPoints(patch, time, 0.0025f);
        for (int k : {5, 6, 9, 10}) {
            const Vec3& p = patch.controlPoints[k];
            EXPECT_LE(std::hypot(p.x, p.y), 0.002f) << k << " at " << time;
            EXPECT_LE(std::fabs(p.z), 0.0025f) << k << " at " << time;
        }
    }
}

TEST(SheetMotion, FadeOverTheLastSixPointOneSeconds)
{
    struct Case {
        float musicTime;
        float fade;
        float tolerance;
    };
    const Case cases[] = {
        {10.0f, 1.0f, 0.0f},   {90.0f, 1.0f, 0.0f},  {93.05f, 0.5f, 1e-4f},
        {96.09f, 0.0016393f, 1e-5f}, {96.2f, 0.0f, 0.0f}, {120.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(sheetFade(c.musicTime - 5.0f), c.fade, c.tolerance) << c.musicTime;
    EXPECT_LT(sheetFade(91.1f), 1e-5f);   // music time 96.1 s
}

TEST(SheetMotion, LogoPhaseStartsAfter30SecondsAndRisesAndSinks)
{
    EXPECT_EQ(nextLogoPhase(0.0f, 30.0f), 0.0f);
    EXPECT_EQ(nextLogoPhase(0.0f, 30.001f), 0.03125f);

    struct Case {
        int calls;   // after the sheet time first exceeds 30 s
        float alpha;
    };
    const Case cases[] = {{0, 0.0f}, {1024, 0.70710677f}, {2048, 1.0f}, {4096, 0.0f},
                          {6000, 0.0f}, {8192, 0.0f}, {8192 + 2048, 1.0f}};
    for (const Case& c : cases) {
        float phase = 0.0f;
        for (int i = 0; i < c.calls; ++i)
            phase = nextLogoPhase(phase, 31.0f);
        EXPECT_NEAR(sheetLogoAlpha(phase), c.alpha, 1e-5f) << c.calls << " calls";
    }
}

namespace {

// Sheet time of frame `index` of a stepped run at `fps`, as the timeline computes it from the
// position in whole milliseconds.
float steppedSheetTime(int64_t index, int fps)
{
    const float positionMs = static_cast<float>(index * 1000 / fps);
    return positionMs * 0.001f - 5.0f;
}

constexpr int64_t lastFrameAt60 = 5765;   // 96.099 s

}

// At 60 fps every frame of the show takes exactly one step with the frame's own time, as the
// accumulators did when they advanced once per frame: the golden frames cannot change.
TEST(SheetMotion, At60FpsOneStepPerFrameWithTheFramesTime)
{
    SheetMotion motion;
    float amplitude = 0.0f, phase = 0.0f;
    for (int64_t index = 300; index <= lastFrameAt60; ++index) {
        const float time = steppedSheetTime(index, 60);
        amplitude = nextSheetAmplitude(amplitude);
        phase = nextLogoPhase(phase, time);
        advanceSheetMotion(motion, time);
        ASSERT_EQ(motion.steps, index - 299) << "frame " << index;
        ASSERT_EQ(motion.sheetAmplitude, amplitude) << "frame " << index;
        ASSERT_EQ(motion.logoPhase, phase) << "frame " << index;
    }
}

// Any frame rate: the same state at the same show time as at 60 fps, to the bit.
TEST(SheetMotion, SamePaceAtAnyFrameRate)
{
    const int showSeconds[] = {20, 45, 70, 93};
    std::vector<SheetMotion> reference;
    for (const int seconds : showSeconds) {
        SheetMotion motion;
        for (int64_t index = 300; index <= seconds * 60; ++index)
            advanceSheetMotion(motion, steppedSheetTime(index, 60));
        reference.push_back(motion);
    }
    EXPECT_EQ(reference[0].logoPhase, 0.0f) << "no logo before 35 s";
    EXPECT_GT(reference[1].logoPhase, 0.0f);
    for (const int fps : {24, 30, 50, 75, 120, 144, 240}) {
        for (size_t i = 0; i < std::size(showSeconds); ++i) {
            SheetMotion motion;
            const int64_t first = (5 * fps);
            for (int64_t index = first; index <= showSeconds[i] * fps; ++index)
                advanceSheetMotion(motion, steppedSheetTime(index, fps));
            EXPECT_EQ(motion.steps, reference[i].steps) << fps << " fps at " << showSeconds[i] << " s";
            EXPECT_EQ(motion.sheetAmplitude, reference[i].sheetAmplitude) << fps << " fps at " << showSeconds[i] << " s";
            EXPECT_EQ(motion.logoPhase, reference[i].logoPhase) << fps << " fps at " << showSeconds[i] << " s";
        }
    }
}

TEST(SheetMotion, StepsDue)
{
    struct Case {
        float sheetTime;   // seconds
        int64_t due;
    };
    const Case cases[] = {
        {-0.5f, 0}, {0.0f, 1}, {0.008f, 1}, {0.009f, 2}, {0.016f, 2}, {1.0f, 61},
        {30.0f, 1801}, {91.099f, 5467},
    };
    for (const Case& c : cases)
        EXPECT_EQ(motionStepsDue(c.sheetTime), c.due) << c.sheetTime;
}

// Each step keeps its own `time > 30` test: one frame that jumps from 29.9 s to 30.1 s takes
// twelve steps, of which only those after 30 s move the logo.
TEST(SheetMotion, EachStepTestsItsOwnTime)
{
    SheetMotion motion;
    advanceSheetMotion(motion, 29.9f);
    EXPECT_EQ(motion.steps, 1795);
    EXPECT_EQ(motion.logoPhase, 0.0f);
    advanceSheetMotion(motion, 30.1f);
    EXPECT_EQ(motion.steps, 1807);
    EXPECT_EQ(motion.logoPhase, 6 * 0.03125f) << "steps 1801 to 1806 are after 30 s";
    advanceSheetMotion(motion, 30.0f);
    EXPECT_EQ(motion.steps, 1807) << "time going back takes no step";
}
