// Greeting: the sender's own texts for the show (a title and up to nine more), read from the
// bytes of a UTF-8 text file, checked against the font and the screen, and split into placed
// lines for drawing. Plain data, no GL and no file access.
//
// The file: paragraphs separated by blank lines; the first is the title, each next one fills
// the next ten-second slot; up to three lines a paragraph. CR LF line ends and a leading
// byte-order mark are accepted, tabs count as spaces, spaces at a line's end are dropped.
// Besides the font's characters, its colour emoji (emojiCodes) may be used, each alone: a
// variation selector right after one is accepted and dropped, and a skin tone, a joined
// sequence (U+200D) or a flag is refused at its first character the show cannot draw.
#pragma once

#include "geometry/vec.h"

#include <cstddef>
#include <string>
#include <vector>

constexpr int greetingSlotCount = 9;
constexpr int greetingMaxLines = 3;   // a paragraph's
constexpr long long greetingMaxBytes = 16 * 1024;
// A line that would have to be drawn smaller than this to fit is refused as unreadable.
constexpr float greetingMinScale = 0.5f;

struct Greeting {
    std::string title;                      // UTF-8, lines joined by '\n'
    std::string slots[greetingSlotCount];   // the same; empty for a slot the file left out
};

// Parses a greeting file's bytes. False with one line in `error` when it cannot be shown:
// "line 4: the font has no character U+1F3FB", "line 2, column 7: not UTF-8 (an overlong
// encoding)", "line 30: more than nine paragraphs after the title", "holds no text", ...
bool parseGreeting(const unsigned char* bytes, size_t size, Greeting* greeting, std::string* error);

// The text numbered as the text sequence numbers them: 0 the title, 1-9 the slots.
const std::string& greetingText(const Greeting& greeting, int number);

// One line of a text as it is drawn: its UTF-8 and where (text units, see text_fit.h).
struct PlacedLine {
    std::string text;
    float penX;
    float baseline;
    float scale;
};

// A text's lines placed by the fit rule from its pen (x, first baseline); none for "".
std::vector<PlacedLine> placeTextLines(const std::string& text, Vec2 pen);
