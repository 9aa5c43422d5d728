// Start time: a time of the show as a person writes it on a command line or in a link. Pure, so
// the option parser and its fuzz harness need nothing else.
#pragma once

#include <string>

// Seconds as digits with up to three decimals ("40", "4.999"), from 0 to 96.1, in whole
// milliseconds; false for anything else.
bool parseStartTime(const char* text, int* positionMs);
// The times parseStartTime accepts, in seconds, for the usage and the refusals: "0 to 96.1".
std::string startTimeRange();
