// Greetings with colour emoji: each picture of the set is accepted alone, in its colour or its
// plain form, a variation selector after it is dropped, and everything the show cannot draw
// (a skin tone, a joined sequence, a flag, an emoji outside the set) is refused at its first
// character; emoji advance a line's width and fit by the same rule as letters.
#include "effects/greeting.h"
#include "effects/text_fit.h"
#include "gpu/font_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string colourForm = "\xEF\xB8\x8F";   // U+FE0F
const std::string textForm = "\xEF\xB8\x8E";     // U+FE0E
const std::string joiner = "\xE2\x80\x8D";       // U+200D

// Concatenates `text` `times` times; a count of zero or less gives an empty string.
std::string repeated(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Encodes one code point as UTF-8 by range: one byte below 0x80, two below 0x800, three below
// 0x10000, and four otherwise. For example, 0xE9 gives 0xC0|(0xE9>>6) = 0xC3, then
// 0x80|(0xE9&0x3F) = 0xA9.
std::string utf8(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The whole set, emoji [first, last), each followed by `after`.
std::string emojiRun(int first, int last, const std::string& after)
{
    std::string text;
    // Indexes into emojiCodes as given, so first and last must lie within 0..emojiCount.
    for (int i = first; i < last; ++i)
        text += utf8(static_cast<char32_t>(emojiCodes[i])) + after;
    return text;
}

// One row of the table: a whole file's bytes, and either the exact error or, when accepted, the
// title and first slot.
struct ParseCase {
    const char* what;
    std::string file;
    const char* error;   // "" when the file is accepted
    std::string title;   // then: the title
    std::string slot;    // and the first slot
};

}

// Columns in errors count characters, not bytes: in the "\xFF" case the tree is column 1, its
// selector column 2 and the bad byte column 3. Thirty-five trees at 28 units are 980 wide, over
// the 976 limit, while 34 are 952.
TEST(GreetingEmoji, TableOfFiles)
{
    // Splits the set into two lines of the title paragraph, which is expected back joined by "\n".
    // With an odd count the second line gets the extra emoji.
    const int half = emojiCount / 2;
    const ParseCase cases[] = {
        {"a tree after the words", "Merry Christmas 🎄\n", "", "Merry Christmas 🎄", ""},
        {"every emoji of the set with U+FE0F, two lines of them",
         emojiRun(0, half, colourForm) + "\n" + emojiRun(half, emojiCount, colourForm) + "\n", "",
         emojiRun(0, half, "") + "\n" + emojiRun(half, emojiCount, ""), ""},
        {"the plain forms are the same pictures", "☃ ❤ ❄ ⛄ ⭐\n\n☃️ ❤️ ❄️ ⛄️ ⭐️\n", "", "☃ ❤ ❄ ⛄ ⭐",
         "☃ ❤ ❄ ⛄ ⭐"},
        {"U+FE0E after an emoji draws the same picture", "Love ❤" + textForm + "\n", "", "Love ❤", ""},
        {"spaces after an emoji go as after a letter", "Title\n\n🎄 \t \n", "", "Title", "🎄"},
        {"U+FE0F after a letter", "Title\n\nA" + colourForm + "\n", "line 3: the font has no character U+FE0F", "",
         ""},
        {"a keycap: a digit, U+FE0F, U+20E3", "1" + colourForm + "\xE2\x83\xA3\n",
         "line 1: the font has no character U+FE0F", "", ""},
        {"two selectors after one emoji", "🎄" + colourForm + colourForm + "\n",
         "line 1: the font has no character U+FE0F", "", ""},
        {"a selector starting a line", colourForm + "Title\n", "line 1: the font has no character U+FE0F", "", ""},
        {"a skin tone after a thumb", "Title\n\nThanks 👍🏽\n", "line 3: the font has no character U+1F3FD", "", ""},
        {"a skin tone alone", "🏻\n", "line 1: the font has no character U+1F3FB", "", ""},
        {"a family: its first person is none of the set",
         "Title\n\nFrom 👨" + joiner + "👩" + joiner + "👧\n", "line 3: the font has no character U+1F468", "", ""},
        {"a heart on fire: the heart is drawn, the joiner is not", "❤" + colourForm + joiner + "🔥\n",
         "line 1: the font has no character U+200D", "", ""},
        {"two pictures of the set joined", "🎅" + joiner + "🎄\n", "line 1: the font has no character U+200D", "",
         ""},
        {"a flag", "Cheers from 🇬🇧\n", "line 1: the font has no character U+1F1EC", "", ""},
        {"an emoji outside the set", "Title\n\n🦄\n", "line 3: the font has no character U+1F984", "", ""},
        {"a fault after an emoji and its selector counts both as columns", "🎄" + colourForm + "\xFF\n",
         "line 1, column 3: not UTF-8 (a byte that never occurs in UTF-8)", "", ""},
        {"34 emoji fit, their selectors take no room", repeated("🎄" + colourForm, 34) + "\n", "",
         repeated("🎄", 34), ""},
        {"35 are too wide to read", repeated("🎄", 35) + "\n",
         "line 1: too long to read on screen (980 units wide, at most 976)", "", ""},
    };
    // Each file goes to parseGreeting as raw bytes with its size, so nothing depends on a
    // terminating zero.
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh Greeting and error string for each case, so nothing carries over from the one
        // before.
        Greeting greeting;
        std::string error;
        const bool accepted =
            parseGreeting(reinterpret_cast<const unsigned char*>(c.file.data()), c.file.size(), &greeting, &error);
        EXPECT_EQ(error, c.error);
        // Acceptance and an empty expected error must agree: a parse may not return true and still
        // set an error.
        EXPECT_EQ(accepted, *c.error == '\0');
        if (!accepted)
            continue;
        EXPECT_EQ(greeting.title, c.title);
        EXPECT_EQ(greeting.slots[0], c.slot);
    }
}

TEST(GreetingEmoji, PenPositionsInALine)
{
    struct Quad {
        float x0, x1;
        bool emoji;
    };
    struct Case {
        std::string text;
        std::vector<Quad> quads;   // one a code point, pen from x = 40 on the baseline y = 140
        int advance;               // the line's width, text units
    };
    // A advances 14 with its ink from 1, B 16 from 3, H 15 from 1, i 5 from 2, ! 7 from 1, the
    // space 4; an emoji is a 28 x 26 box from the pen, standing on the baseline.
    const Case cases[] = {
        {"A🎄B", {{41, 57, false}, {54, 82, true}, {85, 100, false}}, 58},
        {"A🎄" + colourForm + "B", {{41, 57, false}, {54, 82, true}, {82, 82, false}, {85, 100, false}}, 58},
        {"🎄🎅", {{40, 68, true}, {68, 96, true}}, 56},
        {"Hi ❤" + colourForm + "!", {{41, 59, false}, {57, 65, false}, {60, 60, false}, {64, 92, true}, {92, 92, false},
          {93, 104, false}}, 59},
        {"☃", {{40, 68, true}}, 28},
    };
    // Tracing "A🎄B": A's ink spans 41 to 57 and the pen moves to 54; the emoji fills 54 to 82; B's
    // ink starts 3 past 82, at 85, and ends at 100. The width is 14 + 28 + 16 = 58. In "Hi ❤️!"
    // the space's quad is empty at 60, and the pen reaches 64 before the heart, giving 15 + 5 + 4
    // + 28 + 7 = 59.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<GlyphQuad> quads;
        layoutText(c.text.c_str(), 40, 140, [&quads](const GlyphQuad& q) { quads.push_back(q); });
        // One quad per code point, so a selector with no quad, or an extra quad, fails here before
        // any index below is read.
        ASSERT_EQ(quads.size(), c.quads.size());
        for (size_t i = 0; i < quads.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_FLOAT_EQ(quads[i].x0, c.quads[i].x0);
            EXPECT_FLOAT_EQ(quads[i].x1, c.quads[i].x1);
            EXPECT_EQ(quads[i].emoji, c.quads[i].emoji);
            if (!quads[i].emoji)
                continue;
            // An emoji stands on the baseline, with its box rising 26 units from y = 140.
            EXPECT_FLOAT_EQ(quads[i].y0, 140 - 26);
            EXPECT_FLOAT_EQ(quads[i].y1, 140);
            // Its box in the small emoji atlas, not the font's.
            EXPECT_GT(quads[i].s1, quads[i].s0);
            EXPECT_LE(quads[i].s1, 1.0f);
            // The texture span times the atlas size gives 28 by 26 atlas pixels, the size of the
            // box on screen, so an emoji is sampled at one atlas pixel per text unit.
            EXPECT_NEAR((quads[i].s1 - quads[i].s0) * emojiAtlasWidth, 28, 1e-3);
            EXPECT_NEAR((quads[i].t1 - quads[i].t0) * emojiAtlasHeight, 26, 1e-3);
        }
        // textAdvance must total the same advances layoutText used; a selector adds nothing.
        EXPECT_EQ(textAdvance(c.text.c_str()), c.advance);
        EXPECT_TRUE(textHasEmoji(c.text.c_str()));
    }
    EXPECT_FALSE(textHasEmoji("Pellum Christmas 2004"));
    // A selector after a letter does not make the text count as having an emoji.
    EXPECT_FALSE(textHasEmoji(("A" + colourForm).c_str()));
}

TEST(GreetingEmoji, LinesWithEmojiFitByTheSameRule)
{
    struct Case {
        const char* what;
        std::string text;
        Vec2 pen;
        float penX;
        float scale;
    };
    const float room = textSpaceWidth - 2 * textFitMargin;   // 488
    // The advance of "Merry Christmas " with its trailing space, measured rather than written out,
    // so the expected scale follows the font.
    const int words = textAdvance("Merry Christmas ");
    const Case cases[] = {
        {"fits where it is", "Merry Christmas 🎄", {40, 140}, 40, 1},
        {"moved left to end at the margin", repeated("🎄", 10), {300, 140}, textSpaceWidth - textFitMargin - 280, 1},
        {"wider than the room: shrunk from the left margin", repeated("🎄", 20), {40, 140}, textFitMargin, room / 560},
        {"words and emoji together", "Merry Christmas " + repeated("🎄", 16), {40, 140}, textFitMargin,
         room / static_cast<float>(words + 16 * 28)},
    };
    // Ten emoji are 280 wide, so starting at x = 300 they would pass the right margin; the line
    // moves left to end there at full size. Twenty are 560, more than the 488 of room, so the line
    // starts at the left margin and shrinks by 488 / 560.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<PlacedLine> lines = placeTextLines(c.text, c.pen);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_FLOAT_EQ(lines[0].penX, c.penX);
        EXPECT_FLOAT_EQ(lines[0].scale, c.scale);
        // Fitting moves and scales a line but never changes its baseline.
        EXPECT_FLOAT_EQ(lines[0].baseline, c.pen.y);
    }
}
