// Frame rate: exact integer arithmetic, so that 60000/1001 does not drift over a long run.
#include "app/frame_rate.h"

#include "app/count_parser.h"

#include <string_view>

namespace {

constexpr int64_t maxFramesPerSecond = 1000;
constexpr int64_t maxTerm = 1000000;

bool parseTerm(const char* begin, const char* end, int64_t* value)
{
    int64_t number = 0;
    // Each term must lie from 1 to 1000000 as parseCount reads it, so a zero or negative count on
    // either side is refused.
    if (!parseCount(std::string_view(begin, static_cast<size_t>(end - begin)), &number) || number <= 0
        || number > maxTerm)
        return false;
    *value = number;
    return true;
}

}

bool parseFrameRate(const char* text, FrameRate* rate)
{
    if (text == nullptr)
        return false;
    const char* end = text;
    while (*end)
        ++end;
    const char* slash = text;
    while (slash != end && *slash != '/')
        ++slash;
    FrameRate parsed;
    if (!parseTerm(text, slash, &parsed.frames))
        return false;
    // Without a slash `seconds` keeps its default of 1, so "50" means 50 frames in one second.
    if (slash != end && !parseTerm(slash + 1, end, &parsed.seconds))
        return false;
    // At most 1000 frames a second: "60000/1001" passes, as 60000 ≤ 1000 × 1001.
    if (parsed.frames > maxFramesPerSecond * parsed.seconds)
        return false;
    *rate = parsed;
    return true;
}

int64_t framePositionMs(int64_t index, const FrameRate& rate)
{
    // Multiplying before dividing keeps it exact: frame 3 at 60000/1001 gives 3 × 1000 × 1001 /
    // 60000 = 50.05, truncated to 50.
    return index * 1000 * rate.seconds / rate.frames;
}
