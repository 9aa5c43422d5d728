// Sheet motion: the arithmetic of the swinging sheet, with no GL. The per-frame accumulators
// (amplitude and logo phase) advance once per call, so their pace follows the frame rate.
#pragma once

#include "geometry/bezier_patch.h"

// The flat 4 × 2 control grid in the plane z = 0, centred on the origin.
BezierPatch sheetRestGrid();

// Amplitude after one more frame: +0.0025 while below 3, so 3.000045 from the 1200th frame on.
float nextSheetAmplitude(float amplitude);

// Scales the four inner points by their swing factors, then sets their z. `sheetTime` in
// seconds; `amplitude` as returned by nextSheetAmplitude.
void swingSheetPoints(BezierPatch& patch, float sheetTime, float amplitude);

// Brightness of everything on the sheet: 1 until 90 s of music, down to 0 at 96.1 s.
float sheetFade(float sheetTime);

// Logo phase after one more frame: grows by 1/32 once the sheet time is above 30 s.
float nextLogoPhase(float logoPhase, float sheetTime);

// Alpha of the logo on the sheet: sin of the phase (one period per 256 units), clamped to [0, 1].
float sheetLogoAlpha(float logoPhase);
