// Greeting: one pass over the lines in file order, so the first fault in the file is the one
// reported, with the line (and for bad bytes the column, counted in characters) it is on.
#include "effects/greeting.h"

#include "effects/text_fit.h"
#include "effects/text_stack.h"
#include "gpu/font_layout.h"
#include "gpu/utf8.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr unsigned char byteOrderMark[3] = {0xEF, 0xBB, 0xBF};

void appendUtf8(std::string* out, char32_t c)
{
    if (c < 0x80) {
        *out += static_cast<char>(c);
    } else if (c < 0x800) {
        *out += static_cast<char>(0xC0 | (c >> 6));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out += static_cast<char>(0xE0 | (c >> 12));
        *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out += static_cast<char>(0xF0 | (c >> 18));
        *out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string lineLabel(int line) { return "line " + std::to_string(line) + ": "; }

std::string codePointName(char32_t c)
{
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

// Characters that are never drawn, whatever the faces: controls, the byte-order mark and the
// two non-characters. Refused as the face lacks them.
bool neverDrawn(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xFEFF || c == 0xFFFE || c == 0xFFFF;
}

// One line of the file, decoded: its text with tabs as spaces and no trailing spaces.
struct FileLine {
    std::string text;
    char32_t firstLacking = 0;   // the first character the handwriting face lacks; 0 when none
};

// Decodes the line starting at bytes[*pos], leaving *pos after its line end. False with the
// reason in `error` at the first character that is not UTF-8 or never drawn.
bool readLine(const unsigned char* bytes, size_t size, size_t* pos, int lineNumber, FileLine* line,
              std::string* error)
{
    int column = 1;
    while (*pos < size) {
        char32_t c = 0;
        const Utf8Fault fault = decodeUtf8(bytes, size, pos, &c);
        if (fault != Utf8Fault::None) {
            *error = "line " + std::to_string(lineNumber) + ", column " + std::to_string(column) +
                     ": not UTF-8 (" + describeUtf8Fault(fault) + ")";
            return false;
        }
        if (c == '\n')
            break;
        if (c == '\r' && *pos < size && bytes[*pos] == '\n') {
            ++*pos;
            break;
        }
        if (c == '\t')
            c = ' ';
        if (neverDrawn(c)) {
            *error = lineLabel(lineNumber) + "the font has no character " + codePointName(c);
            return false;
        }
        if (fontGlyphFor(c) < 0 && line->firstLacking == 0)
            line->firstLacking = c;
        appendUtf8(&line->text, c);
        ++column;
    }
    while (!line->text.empty() && line->text.back() == ' ')
        line->text.pop_back();
    return true;
}

// The line's width in text units: the face's advances, or the text stack's measure of a line
// the face lacks a character of. False with the reason when it cannot be drawn: with no stack,
// or where no installed face has a character, that character; a stack that fails, its reason.
bool measureLine(const FileLine& line, int lineNumber, int* width, std::string* error)
{
    if (line.firstLacking == 0) {
        *width = textAdvance(line.text.c_str());
        return true;
    }
    StackLineMeasure measure;
    std::string why;
    if (!measureStackLine(line.text, &measure, &why)) {
        // With no stack at all, the face's own refusal; a stack that fails says why.
        *error = lineLabel(lineNumber) +
                 (textStack() ? why : "the font has no character " + codePointName(line.firstLacking));
        return false;
    }
    if (measure.unknownGlyphs > 0) {
        const char32_t c = measure.firstUnknown != 0 ? measure.firstUnknown : line.firstLacking;
        *error = lineLabel(lineNumber) + "the font has no character " + codePointName(c);
        return false;
    }
    *width = static_cast<int>(std::ceil(measure.width));
    return true;
}

// The widest line drawn no smaller than the minimum scale between the margins.
int widestReadableLine()
{
    return static_cast<int>((textSpaceWidth - 2.0f * textFitMargin) / greetingMinScale);
}

}

bool parseGreeting(const unsigned char* bytes, size_t size, Greeting* greeting, std::string* error)
{
    *greeting = Greeting();
    size_t pos = 0;
    if (size >= 3 && bytes[0] == byteOrderMark[0] && bytes[1] == byteOrderMark[1] && bytes[2] == byteOrderMark[2])
        pos = 3;
    int paragraphs = 0;       // begun so far, the title included
    int linesInParagraph = 0; // of the paragraph being read; 0 between paragraphs
    for (int lineNumber = 1; pos < size; ++lineNumber) {
        FileLine line;
        if (!readLine(bytes, size, &pos, lineNumber, &line, error))
            return false;
        if (line.text.empty()) {
            linesInParagraph = 0;
            continue;
        }
        if (linesInParagraph == 0 && ++paragraphs > 1 + greetingSlotCount) {
            *error = lineLabel(lineNumber) + "more than nine paragraphs after the title";
            return false;
        }
        if (++linesInParagraph > greetingMaxLines) {
            *error = lineLabel(lineNumber) + "a paragraph of more than three lines";
            return false;
        }
        int width = 0;
        if (!measureLine(line, lineNumber, &width, error))
            return false;
        if (width > widestReadableLine()) {
            *error = lineLabel(lineNumber) + "too long to read on screen (" + std::to_string(width) +
                     " units wide, at most " + std::to_string(widestReadableLine()) + ")";
            return false;
        }
        std::string& text = paragraphs == 1 ? greeting->title : greeting->slots[paragraphs - 2];
        if (linesInParagraph > 1)
            text += '\n';
        text += line.text;
    }
    if (paragraphs == 0) {
        *error = "holds no text";
        return false;
    }
    return true;
}

const std::string& greetingText(const Greeting& greeting, int number)
{
    return number <= 0 || number > greetingSlotCount ? greeting.title : greeting.slots[number - 1];
}

bool faceDrawsLine(const std::string& line)
{
    const char* text = line.c_str();
    while (const char32_t codePoint = nextCodePoint(&text))
        if (fontGlyphFor(codePoint) < 0)
            return false;
    return true;
}

std::vector<PlacedLine> placeTextLines(const std::string& text, Vec2 pen)
{
    std::vector<PlacedLine> lines;
    std::vector<int> widths;
    if (text.empty())
        return lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        PlacedLine line{text.substr(start, end == std::string::npos ? std::string::npos : end - start)};
        line.stack = !faceDrawsLine(line.text);
        StackLineMeasure measure;
        std::string why;
        if (line.stack && measureStackLine(line.text, &measure, &why)) {
            line.width = measure.width;
            line.rightToLeft = measure.rightToLeft;
        } else {
            line.width = static_cast<float>(textAdvance(line.text.c_str()));
        }
        widths.push_back(static_cast<int>(std::ceil(line.width)));
        lines.push_back(line);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    const std::vector<LinePlacement> places = fitTextLines(pen, widths);
    for (size_t i = 0; i < lines.size(); ++i) {
        lines[i].penX = places[i].penX;
        lines[i].baseline = places[i].baseline;
        lines[i].scale = places[i].scale;
        // Right to left, the line stands mirrored: it ends where a left-to-right one starts.
        if (lines[i].rightToLeft)
            lines[i].penX = textSpaceWidth - places[i].penX - lines[i].width * places[i].scale;
    }
    return lines;
}
