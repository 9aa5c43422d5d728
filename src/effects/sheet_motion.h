// Sheet motion: the arithmetic of the swinging sheet, with no GL. The two accumulators
// (amplitude and logo phase) advance in steps of 1/60 s of sheet time, however many frames
// are drawn, so their pace is the same at any frame rate; at 60 fps that is one step a frame.
#pragma once

#include "geometry/bezier_patch.h"

#include <cstdint>

// The flat 4 × 2 control grid in the plane z = 0, centred on the origin.
BezierPatch sheetRestGrid();

// Amplitude after one more step: +0.0025 while below 3, so 3.000045 from the 1200th step on.
float nextSheetAmplitude(float amplitude);

// Scales the four inner points by their swing factors, then sets their z. `sheetTime` in
// seconds; `amplitude` as returned by nextSheetAmplitude.
void swingSheetPoints(BezierPatch& patch, float sheetTime, float amplitude);

// Brightness of everything on the sheet: 1 until 90 s of music, down to 0 at 96.1 s.
float sheetFade(float sheetTime);

// Logo phase after one more step taken at sheetTime: grows by 1/32 once that is above 30 s.
float nextLogoPhase(float logoPhase, float sheetTime);

constexpr int motionStepsPerSecond = 60;

// The accumulators and the steps taken so far; zero before the effect's first frame.
struct SheetMotion {
    float sheetAmplitude = 0.0f;
    float logoPhase = 0.0f;
    int64_t steps = 0;
};

// Steps due by sheetTime (seconds): step n belongs to time n/60, step 0 to the effect's start.
// Each falls due half a sixtieth early, so a 60 fps clock truncated to whole milliseconds
// still gets exactly one per frame. None before time 0.
int64_t motionStepsDue(float sheetTime);

// Takes every step due by sheetTime that was not taken yet, each with its own time.
void advanceSheetMotion(SheetMotion& motion, float sheetTime);

// Alpha of the logo on the sheet: sin of the phase (one period per 256 units), clamped to [0, 1].
float sheetLogoAlpha(float logoPhase);
