// Sheet state: the web build plays the show again in the same page, so its sheet composite
// can start its per-frame accumulators from zero, as a freshly started program does.
#pragma once

void resetSheetComposite();
