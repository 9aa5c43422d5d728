// The show's fixed facts that more than one module needs: the times of the running order and
// the names of its data files (the picture's size is in frame_layout.h). Every other constant
// belongs to the one pass that uses it.
#pragma once

constexpr float sheetStart = 5.0f;         // seconds of music: the sheet replaces the logo band
constexpr float logoFadeDuration = 5.0f;   // seconds: the band fades in until sheetStart, then out
constexpr float logoFadeOutEnd = sheetStart + logoFadeDuration;   // seconds of music
constexpr float showEnd = 96.1f;           // seconds of music; the float is 96.0999984741211

// The show's data files, as named in its data folder. The build installs, and the page copies,
// every file of data/ but its credits, so these names are written nowhere else.
inline constexpr char musicFile[] = "chicken-surplus.ogg";
inline constexpr const char* surfaceImageFiles[2] = {"txr1.jpg", "txr3.jpg"};
inline constexpr char logoImageFile[] = "santa4.png";
