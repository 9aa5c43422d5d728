// The show's fixed facts that more than one module needs: the times of the running order
// (the picture's size is in frame_layout.h). Every other constant belongs to the one pass
// that uses it.
#pragma once

constexpr float sheetStart = 5.0f;         // seconds of music: the sheet replaces the logo band
constexpr float logoFadeDuration = 5.0f;   // seconds: the band fades in until sheetStart, then out
constexpr float logoFadeOutEnd = sheetStart + logoFadeDuration;   // seconds of music
constexpr float showEnd = 96.1f;           // seconds of music; the float is 96.0999984741211
