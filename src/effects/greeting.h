// Greeting: the sender's own texts for the show (a title and up to nine more), read from the
// bytes of a UTF-8 text file, checked against the font and the screen, and split into placed
// lines for drawing. Plain data, no GL and no file access.
//
// The file: paragraphs separated by blank lines; the first is the title, each next one fills
// the next ten-second slot; up to three lines a paragraph. CR LF line ends and a leading
// byte-order mark are accepted, tabs count as spaces, spaces at a line's end are dropped.
// A line the handwriting face can draw whole is measured with its advances; any other line
// (another script, emoji, right to left) with the text stack (text_stack.h), which then draws
// it. Control characters are refused, and so is a character no installed face has.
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
// "line 4: the font has no character U+E000", "line 2, column 7: not UTF-8 (an overlong
// encoding)", "line 30: more than nine paragraphs after the title", "holds no text", ...
bool parseGreeting(const unsigned char* bytes, size_t size, Greeting* greeting, std::string* error);

// The text numbered as the text sequence numbers them: 0 the title, 1-9 the slots.
const std::string& greetingText(const Greeting& greeting, int number);

// Whether the handwriting face has every character of the UTF-8 line.
bool faceDrawsLine(const std::string& line);

// One line of a text as it is drawn: its UTF-8 and where (text units, see text_fit.h).
struct PlacedLine {
    std::string text;
    float penX = 0.0f;        // the pen's start: the line's left end, right to left as well
    float baseline = 0.0f;
    float scale = 1.0f;
    bool stack = false;       // drawn by the text stack, not the face
    bool rightToLeft = false;
    float width = 0.0f;       // before scaling, text units
};

// A text's lines placed by the fit rule from its pen (x, first baseline); none for "". A line
// that reads right to left is mirrored: it ends at the right where one left to right starts.
std::vector<PlacedLine> placeTextLines(const std::string& text, Vec2 pen);
