// Greetings in other scripts and with emoji, read with the desktop's text stack: each line of
// the table is accepted, measured with no unknown glyph, in its direction, and placed by the
// fit rule, right to left mirrored; what no face has, control characters and a line too long
// are refused with the line the user sees.
#include "app/desktop_text_stack.h"
#include "effects/greeting.h"
#include "effects/text_fit.h"
#include "effects/text_stack.h"
#include "gpu/font_layout.h"
#include "greeting_scripts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class GreetingStack : public testing::Test {
protected:
    void SetUp() override { useDesktopTextStack(); }
    void TearDown() override { useTextStack(nullptr); }
};

bool parse(const std::string& file, Greeting* greeting, std::string* error)
{
    return parseGreeting(reinterpret_cast<const unsigned char*>(file.data()), file.size(), greeting, error);
}

// Whether `line` is `pattern` with its '*' (if any) standing for a whole number.
bool matchesLine(const std::string& line, const std::string& pattern)
{
    const size_t star = pattern.find('*');
    if (star == std::string::npos)
        return line == pattern;
    const std::string before = pattern.substr(0, star), after = pattern.substr(star + 1);
    if (line.size() <= before.size() + after.size() || line.compare(0, before.size(), before) != 0 ||
        line.compare(line.size() - after.size(), after.size(), after) != 0)
        return false;
    const std::string number = line.substr(before.size(), line.size() - before.size() - after.size());
    return number.find_first_not_of("0123456789") == std::string::npos;
}

std::string repeated(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

}

TEST_F(GreetingStack, EachScriptIsAcceptedMeasuredAndPlaced)
{
    for (const ScriptGreeting& g : scriptGreetings) {
        SCOPED_TRACE(g.script);
        Greeting greeting;
        std::string error;
        ASSERT_TRUE(parse("Title\n\n" + g.line + "\n", &greeting, &error)) << error;
        EXPECT_EQ(greeting.slots[0], g.line) << "the line keeps its words and characters";
        EXPECT_FALSE(faceDrawsLine(g.line));

        StackLineMeasure measure;
        ASSERT_TRUE(measureStackLine(g.line, &measure, &error)) << error;
        EXPECT_EQ(measure.unknownGlyphs, 0);
        EXPECT_EQ(measure.rightToLeft, g.rightToLeft);
        EXPECT_GT(measure.width, 20.0f);
        EXPECT_LT(measure.width, 400.0f);

        const Vec2 pen{40, 140};
        const std::vector<PlacedLine> lines = placeTextLines(g.line, pen);
        ASSERT_EQ(lines.size(), 1u);
        const PlacedLine& line = lines[0];
        EXPECT_TRUE(line.stack);
        EXPECT_FLOAT_EQ(line.scale, 1.0f);
        EXPECT_FLOAT_EQ(line.baseline, pen.y);
        EXPECT_FLOAT_EQ(line.width, measure.width);
        // Left to right it starts at the pen; right to left it ends where that one starts,
        // mirrored.
        if (g.rightToLeft)
            EXPECT_FLOAT_EQ(line.penX + line.width, textSpaceWidth - pen.x);
        else
            EXPECT_FLOAT_EQ(line.penX, pen.x);
    }
}

TEST_F(GreetingStack, TheFaceKeepsTheLinesItCanDraw)
{
    Greeting greeting;
    std::string error;
    ASSERT_TRUE(parse("Joyeux Noël, Zoë!\n\nС Рождеством!\n", &greeting, &error)) << error;
    const std::vector<PlacedLine> face = placeTextLines(greeting.title, Vec2{20, 365});
    ASSERT_EQ(face.size(), 1u);
    EXPECT_FALSE(face[0].stack);
    EXPECT_FLOAT_EQ(face[0].width, static_cast<float>(textAdvance(greeting.title.c_str())));
    EXPECT_TRUE(placeTextLines(greeting.slots[0], Vec2{20, 365})[0].stack);
}

TEST_F(GreetingStack, LinesTooWideAreFittedByTheStacksWidths)
{
    // 30 kana are about 675 units wide: moved to the left margin and shrunk to end at the right.
    const std::string line = repeated("メ", 30);
    Greeting greeting;
    std::string error;
    ASSERT_TRUE(parse("Title\n\n" + line + "\n", &greeting, &error)) << error;
    StackLineMeasure measure;
    ASSERT_TRUE(measureStackLine(line, &measure, &error));
    const PlacedLine placed = placeTextLines(line, Vec2{40, 140})[0];
    EXPECT_FLOAT_EQ(placed.penX, textFitMargin);
    EXPECT_NEAR(placed.penX + placed.width * placed.scale, textSpaceWidth - textFitMargin, 1.0f);
    EXPECT_LT(placed.scale, 1.0f);
}

TEST_F(GreetingStack, RefusesWhatCannotBeShown)
{
    const struct {
        const char* what;
        std::string file;
        const char* error;
    } cases[] = {
        {"a character no face has (private use)", "Title\n\nС Рождеством \xEE\x80\x80\n",
         "line 3: the font has no character U+E000"},
        {"a control character in Greek", "Καλά\x07 Χριστούγεννα\n", "line 1: the font has no character U+0007"},
        {"a C1 control character", "メリー\xC2\x85\n", "line 1: the font has no character U+0085"},
        {"a line too long in Japanese", "Title\n\n" + repeated("メリークリスマス", 6) + "\n",
         "line 3: too long to read on screen (* units wide, at most 976)"},
        {"bad UTF-8 after Cyrillic", "С Рож\xD0\n", "line 1, column 6: not UTF-8 (a character cut short)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Greeting greeting;
        std::string error;
        EXPECT_FALSE(parse(c.file, &greeting, &error));
        // The width is the stack's, which depends on the faces installed: '*' stands for it.
        EXPECT_TRUE(matchesLine(error, c.error)) << error;
    }
}

TEST(GreetingNoStack, LinesTheFaceLacksAreRefusedWithoutAStack)
{
    Greeting greeting;
    std::string error;
    const std::string file = "С Рождеством!\n";
    EXPECT_FALSE(parseGreeting(reinterpret_cast<const unsigned char*>(file.data()), file.size(), &greeting, &error));
    EXPECT_EQ(error, "line 1: the font has no character U+0421");
}
