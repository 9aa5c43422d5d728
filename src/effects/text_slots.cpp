// Text slots: ten-second cross-fades from the title through the nine lines, and a six-second
// fade from the last line back to the title.
#include "effects/text_slots.h"

bool chooseTextSlot(float d, TextSlot* slot)
{
    // Slot k runs while d < 10·(k + 1); only the upper bound is tested after the first.
    if (!(d >= 0.0f))
        return false;
    for (int k = 0; k < 9; ++k) {
        const float slotStart = static_cast<float>(10 * k);   // seconds
        if (d < slotStart + 10.0f) {
            *slot = TextSlot{k, k + 1, (d - slotStart) * 0.1f};
            return true;
        }
    }
    if (d < 96.0f) {
        *slot = TextSlot{9, titleTextNumber, (d - 90.0f) * 0.16666667f};
        return true;
    }
    return false;
}
