// Sheet composite: the main effect. Renders the torus scene and its glow off-screen, then
// draws a swinging Bézier sheet in perspective with the scene, two glow layers and the logo.
#pragma once

// `time` is the sheet time in seconds (music position − 5 s).
void drawSheetComposite(float time);
