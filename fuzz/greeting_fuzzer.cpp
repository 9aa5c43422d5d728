// Greeting fuzzer: the input is the bytes of a greeting file. The parser must either refuse
// with a one-line reason, or accept a title and slots that the font can draw (with no text
// stack, as here, a line the face lacks a character of is refused), of at most three lines
// each, whose lines the fit rule keeps between the margins.
#include "effects/greeting.h"
#include "effects/text_fit.h"
#include "gpu/font_layout.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void checkText(const std::string& text, int number)
{
    if (number == 0 && text.empty())
        std::abort();
    int lines = 0;
    for (const PlacedLine& line : placeTextLines(text, Vec2{40, 140})) {
        ++lines;
        const char* p = line.text.c_str();
        while (const char32_t c = nextCodePoint(&p))
            if (c == 0xFFFD || fontGlyphFor(c) < 0)
                std::abort();
        const float right = line.penX + static_cast<float>(textAdvance(line.text.c_str())) * line.scale;
        if (line.penX < textFitMargin || right > textSpaceWidth - textFitMargin + 0.01f ||
            line.scale < greetingMinScale || line.scale > 1.0f)
            std::abort();
    }
    if (lines > greetingMaxLines)
        std::abort();
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Greeting greeting;
    std::string error;
    if (!parseGreeting(data, size, &greeting, &error)) {
        if (error.empty() || error.find('\n') != std::string::npos)
            std::abort();
        return 0;
    }
    for (int number = 0; number <= greetingSlotCount; ++number)
        checkText(greetingText(greeting, number), number);
    return 0;
}
