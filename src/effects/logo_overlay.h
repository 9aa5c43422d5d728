// Logo overlay: the logo image as a full-width band across the middle of the window, with an
// alpha that fades in (mode 0) or out (mode 1) linearly over `duration` seconds.
#pragma once

enum LogoFade { FadeIn = 0, FadeOut = 1 };

// `elapsed` and `duration` in seconds; `mode` is a LogoFade.
void drawLogoOverlay(float elapsed, float duration, int mode);
