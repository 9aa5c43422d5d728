// Sheet motion: rest grid, swing, fade and logo phase of the sheet composite.
#include "effects/sheet_motion.h"

#include "effects/show_constants.h"

#include <algorithm>
#include <cmath>

// Column i sets x from 2 down to −2 in steps of 4/3 and row j sets y from 1 down to −1 in steps of
// 2/3; point (i, j) is stored at 4i + j.
BezierPatch sheetRestGrid()
{
    BezierPatch patch;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const float x = 2.0f - static_cast<float>(i) * 1.3333334f;
            const float y = 1.0f - static_cast<float>(j) * 0.6666667f;
            patch.controlPoints[4 * i + j] = Vec3(x, y, 0.0f);
        }
    }
    return patch;
}

float nextSheetAmplitude(float amplitude)
{
    return amplitude < 3.0f ? amplitude + 0.0025f : amplitude;
}

void swingSheetPoints(BezierPatch& patch, float sheetTime, float amplitude)
{
    const float a1 = sheetTime * twoPi * 0.0055555557f;   // radians, one turn per 180 s
    const float a2 = sheetTime * twoPi * 0.011111111f;    // radians, one turn per 90 s
    const double sin1 = std::sin(static_cast<double>(a1)), cos1 = std::cos(static_cast<double>(a1));
    const double sin2 = std::sin(static_cast<double>(a2)), cos2 = std::cos(static_cast<double>(a2));
    const double a = amplitude;
    // Each swing value is worked out in double and rounded to float just once, before it is
    // applied.
    auto rounded = [](double value) { return static_cast<float>(value); };
    Vec3* p = patch.controlPoints;

    // All four scalings first (z is still 0, so only x and y change), then the four z values.
    p[5] *= rounded(-sin1 * a);
    p[6] *= rounded(-cos2 * a);
    p[9] *= rounded(cos1 * a);
    p[10] *= rounded(sin1 * a);
    p[5].z = rounded(-cos1 * a);
    p[6].z = rounded(-cos2 * a);
    p[9].z = rounded(-sin2 * a);
    p[10].z = rounded(-sin1 * a);
}

float sheetFade(float sheetTime)
{
    // Example: sheetTime 88 is 93 s of music, so the fade is 1 − 3 × 0.16393447 ≈ 0.508.
    const float musicTime = sheetTime + sheetStart;   // seconds
    if (musicTime > showEnd)
        return 0.0f;
    if (musicTime > 90.0f)
        return 1.0f - (musicTime - 90.0f) * 0.16393447f;
    return 1.0f;
}

float nextLogoPhase(float logoPhase, float sheetTime)
{
    return sheetTime > 30.0f ? logoPhase + 0.03125f : logoPhase;
}

float sheetLogoAlpha(float logoPhase)
{
    // The phase grows 1/32 per step, so 1.875 per second: alpha reaches 1 at phase 64, about 34 s
    // after the growth starts.
    const float s = static_cast<float>(std::sin(static_cast<double>(logoPhase * twoPi * 0.00390625f)));
    return std::clamp(s, 0.0f, 1.0f);
}

int64_t motionStepsDue(float sheetTime)
{
    // Written as a negated test so that NaN also gives no steps.
    if (!(sheetTime >= 0.0f))
        return 0;
    // Example: at 0.016 s, 0.96 + 0.5 floors to 1, so two steps are due (steps 0 and 1), as at
    // exactly 1/60 s.
    return static_cast<int64_t>(std::floor(static_cast<double>(sheetTime) * motionStepsPerSecond + 0.5)) + 1;
}

void advanceSheetMotion(SheetMotion& motion, float sheetTime)
{
    const int64_t due = motionStepsDue(sheetTime);
    // The loop resumes at the first step not yet taken. Each step uses its own index time, so the
    // result does not depend on how often frames arrive.
    for (; motion.steps < due; ++motion.steps) {
        const double stepTime = static_cast<double>(motion.steps) / motionStepsPerSecond;   // seconds
        motion.sheetAmplitude = nextSheetAmplitude(motion.sheetAmplitude);
        motion.logoPhase = nextLogoPhase(motion.logoPhase, static_cast<float>(stepTime));
    }
}
