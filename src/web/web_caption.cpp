// WebCaption: which text the text sequence draws strongest now, as one line of plain text.
#include "web/web_caption.h"

#include "audio/level_meter.h"
#include "effects/greeting.h"
#include "effects/show_greeting.h"
#include "effects/text_sequence.h"
#include "effects/text_slots.h"

#include <string>

// web_caption.js
extern "C" void pageCaption(const char* text);

namespace {

// The line told last; the page starts with none.
std::string toldLine;

std::string textNumbered(int number)
{
    if (const Greeting* greeting = showGreeting())
        return greetingText(*greeting, number);
    return number == titleTextNumber ? titleText : textLines[number - 1];
}

// A text's lines as one line: each line break and the spaces around it become one space.
std::string oneLine(const std::string& text)
{
    std::string line;
    bool space = false;
    for (char c : text) {
        if (c == '\n' || c == ' ') {
            space = !line.empty();
            continue;
        }
        if (space)
            line += ' ';
        space = false;
        line += c;
    }
    return line;
}

}

namespace WebCaption {

void frameShown()
{
    TextSlot slot;
    std::string line;
    if (chooseTextSlot(LevelMeter::query(PositionMs) * 0.001f, &slot))
        line = oneLine(textNumbered(slot.t < 0.5f ? slot.outgoing : slot.incoming));
    if (line == toldLine)
        return;
    toldLine = line;
    pageCaption(line.c_str());
}

}
