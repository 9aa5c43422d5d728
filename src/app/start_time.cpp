// Start time: digits read one by one, so that no locale, exponent or sign slips through.
#include "app/start_time.h"

#include "effects/show_constants.h"

#include <cstdint>
#include <cstdio>

bool parseStartTime(const char* text, int* positionMs)
{
    int64_t whole = 0, fraction = 0;
    int decimals = 0;
    const char* c = text;
    // The first character must be a digit, so an empty text, a sign or a leading point (".5") is
    // refused before any parsing.
    if (c == nullptr || *c < '0' || *c > '9')
        return false;
    for (; *c >= '0' && *c <= '9'; ++c) {
        whole = whole * 10 + (*c - '0');
        // Stopping at a million seconds keeps whole * 1000 far from overflowing; such values fail
        // the show-end check anyway.
        if (whole > 1000000)
            return false;
    }
    if (*c == '.') {
        for (++c; *c >= '0' && *c <= '9'; ++c) {
            if (++decimals > 3)
                return false;
            fraction = fraction * 10 + (*c - '0');
        }
        // A point with no digits after it, as in "4.", is refused.
        if (decimals == 0)
            return false;
    }
    if (*c != '\0')
        return false;
    // Pads the fraction to milliseconds: "4.5" reads whole 4 and fraction 5 with one decimal,
    // scaled to 500, so 4500 ms.
    for (; decimals < 3; ++decimals)
        fraction *= 10;
    const int64_t milliseconds = whole * 1000 + fraction;
    if (milliseconds > static_cast<int64_t>(showEnd * 1000.0f))
        return false;
    *positionMs = static_cast<int>(milliseconds);
    return true;
}

std::string startTimeRange()
{
    char text[32];
    std::snprintf(text, sizeof text, "0 to %g", static_cast<double>(showEnd));
    return text;
}
