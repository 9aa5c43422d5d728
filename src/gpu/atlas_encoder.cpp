// Atlas encoder: bytes to atlas text, the palette most frequent first and the two most frequent
// values in runs.
#include "gpu/atlas_encoder.h"

#include "gpu/atlas_text.h"

#include <algorithm>
#include <array>
#include <vector>

using namespace AtlasCode;

namespace {

// Writes exactly `digits` base-90 digits, most significant first, by dividing value by base i
// times for digit i. Two digits hold values up to 8099. For example, 300 gives 3 (300/90), then 30
// (300%90).
void appendNumber(std::string& text, int value, int digits)
{
    for (int i = digits - 1; i >= 0; --i) {
        int d = value;
        for (int k = 0; k < i; ++k)
            d /= base;
        text += digitChar(d % base);
    }
}

// Indices below 23 take one digit. Higher ones take an escape digit 23 + rest/90, then rest%90.
// For example, index 200 gives rest 177, so the digits are 24 and 87.
void appendLiteral(std::string& text, int index)
{
    if (index < directLiterals) {
        text += digitChar(index);
        return;
    }
    const int rest = index - directLiterals;
    text += digitChar(firstEscape + rest / base);
    text += digitChar(rest % base);
}

// A run of 2 to longestRun bytes of palette[which].
void appendRun(std::string& text, int which, int length)
{
    // first is 26 for palette[0] and 58 for palette[1]. For example, length 40 is not below 32 but
    // is below 122, so it writes symbol first+30, then digit 8.
    const int first = firstRun + which * runSymbols;
    if (length < oneDigitRun) {
        text += digitChar(first + length - 2);
    } else if (length < twoDigitRun) {
        text += digitChar(first + shortRuns);
        text += digitChar(length - oneDigitRun);
    } else {
        text += digitChar(first + shortRuns + 1);
        appendNumber(text, length - twoDigitRun, 2);
    }
}

}

std::string encodeAtlasText(const unsigned char* bytes, size_t size)
{
    std::array<size_t, 256> counts{};
    for (size_t i = 0; i < size; ++i)
        ++counts[bytes[i]];
    std::vector<int> palette;
    for (int v = 0; v < 256; ++v)
        if (counts[static_cast<size_t>(v)] > 0)
            palette.push_back(v);
    // Most frequent first; ties by value, so the text depends on the bytes alone.
    std::stable_sort(palette.begin(), palette.end(), [&counts](int a, int b) {
        return counts[static_cast<size_t>(a)] > counts[static_cast<size_t>(b)];
    });
    std::array<int, 256> indexOf{};
    for (size_t i = 0; i < palette.size(); ++i)
        indexOf[static_cast<size_t>(palette[i])] = static_cast<int>(i);

    std::string text;
    // The palette count, then each value, two digits apiece, in the order the decoder reads them.
    // Empty input gives a count of 0 and nothing else.
    appendNumber(text, static_cast<int>(palette.size()), 2);
    for (int v : palette)
        appendNumber(text, v, 2);
    size_t i = 0;
    while (i < size) {
        size_t run = 1;
        while (i + run < size && bytes[i + run] == bytes[i])
            ++run;
        const int index = indexOf[bytes[i]];
        i += run;
        // Only palette indices 0 and 1 have run symbols. Runs longer than longestRun (8221) are
        // cut into pieces. A single leftover byte, as from a run of 8222, becomes a literal, as do
        // all runs of other values.
        for (; index < 2 && run >= 2; run -= std::min(run, static_cast<size_t>(longestRun)))
            appendRun(text, index, static_cast<int>(std::min(run, static_cast<size_t>(longestRun))));
        for (; run > 0; --run)
            appendLiteral(text, index);
    }
    return text;
}
