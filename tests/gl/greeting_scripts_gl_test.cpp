// Greetings in other scripts and with emoji, drawn under a real GL context as the show draws
// them: each line of the table is made before the frame, lands inked inside its box and
// nowhere else, starts at its pen (right to left: ends at the mirrored pen), keeps emoji in
// colour and the rest white; and each emoji of a second table is the picture it names, told by
// its own colours.
#include "app/desktop_text_stack.h"
#include "effects/frame_layout.h"
#include "effects/greeting.h"
#include "effects/show_greeting.h"
#include "effects/show_resources.h"
#include "effects/stack_lines.h"
#include "effects/text_fit.h"
#include "effects/text_sequence.h"
#include "effects/text_stack.h"
#include "gl_test_window.h"
#include "greeting_scripts.h"
#include "source_data.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int width = 1024, height = 768;
constexpr float showPerText = 2.0f;   // show pixels per text unit at 1024 x 768

struct Ink {
    int pixels = 0;                     // lit at all
    int outside = 0;                    // lit outside the box
    int coloured = 0;                   // far from grey
    int x0 = width, y0 = height, x1 = -1, y1 = -1;   // their bounds
    long red = 0, green = 0, blue = 0;  // summed over the coloured ones
};

class GreetingScriptsGl : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        useDesktopTextStack();
        std::string error;
        ASSERT_TRUE(createShowResources(sourceDataFolder(), &error)) << error;
    }

    void TearDown() override
    {
        clearShowGreeting();
        releaseShowResources();
        useTextStack(nullptr);
        GLTest::TearDown();
    }

    // The line as slot 1's text at 10 s, when it is drawn alone at full alpha, on black; its
    // ink counted against the box from (x0, y0) to (x1, y1) in window pixels.
    static Ink drawSlotLine(const std::string& line, PlacedLine* placed, float bounds[4])
    {
        Greeting greeting;
        std::string error;
        const std::string file = "Title\n\n" + line + "\n";
        EXPECT_TRUE(parseGreeting(reinterpret_cast<const unsigned char*>(file.data()), file.size(), &greeting,
                                  &error))
            << error;
        setShowGreeting(greeting);
        *placed = placeTextLines(line, textPositions[1])[0];
        // The face's reach past a line's ends and its height above and below the baseline,
        // with room for the taller scripts.
        const float margin = textFitMargin * showPerText;
        bounds[0] = placed->penX * showPerText - margin;
        bounds[1] = (placed->baseline - 30.0f) * showPerText;
        bounds[2] = (placed->penX + placed->width * placed->scale) * showPerText + margin;
        bounds[3] = (placed->baseline + 14.0f) * showPerText;

        const FrameLayout layout;
        prepareTextSequence(layout);
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        drawTextSequence(10.0f, 0.0f, layout);
        std::vector<unsigned char> rgba(static_cast<size_t>(width * height * 4));
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        Ink ink;
        for (int row = 0; row < height; ++row)
            for (int x = 0; x < width; ++x) {
                const unsigned char* p = &rgba[static_cast<size_t>((row * width + x) * 4)];
                const int y = height - 1 - row;
                const int most = std::max({p[0], p[1], p[2]}), least = std::min({p[0], p[1], p[2]});
                if (most < 48)
                    continue;
                ++ink.pixels;
                ink.x0 = std::min(ink.x0, x);
                ink.x1 = std::max(ink.x1, x);
                ink.y0 = std::min(ink.y0, y);
                ink.y1 = std::max(ink.y1, y);
                if (x < bounds[0] || x >= bounds[2] || y < bounds[1] || y >= bounds[3])
                    ++ink.outside;
                if (most - least > 40) {
                    ++ink.coloured;
                    ink.red += p[0];
                    ink.green += p[1];
                    ink.blue += p[2];
                }
            }
        return ink;
    }
};

}

TEST_F(GreetingScriptsGl, EachScriptIsDrawnInItsBox)
{
    for (const ScriptGreeting& g : scriptGreetings) {
        SCOPED_TRACE(g.script);
        PlacedLine placed;
        float box[4];
        const int madeLate = stackLinesMadeLate();
        const Ink ink = drawSlotLine(g.line, &placed, box);
        EXPECT_EQ(stackLinesMadeLate(), madeLate) << "the line was made inside the frame";
        EXPECT_GT(ink.pixels, 300) << "too little ink";
        EXPECT_EQ(ink.outside, 0) << "ink outside the line's box " << box[0] << "," << box[1] << " - " << box[2]
                                  << "," << box[3] << ": ink " << ink.x0 << "," << ink.y0 << " - " << ink.x1 << ","
                                  << ink.y1;
        // Where it starts: at the pen left to right; right to left it ends at the pen mirrored.
        const float pen = textPositions[1].x * showPerText;
        if (g.rightToLeft)
            EXPECT_NEAR(static_cast<float>(ink.x1), width - pen, 12.0f);
        else
            EXPECT_NEAR(static_cast<float>(ink.x0), pen, 12.0f);
        if (g.colour)
            EXPECT_GT(ink.coloured, 200) << "emoji not in colour";
        else
            EXPECT_EQ(ink.coloured, 0) << "letters not white";
    }
}

// The picture each emoji names, told by its own colours: a wrong picture (another code point's,
// or a box of the missing glyph) fails.
TEST_F(GreetingScriptsGl, EachEmojiIsItsOwnPicture)
{
    enum class Colour { Red, Green, Blue, Yellow, Skin };
    const struct {
        const char* what;
        const char* line;
        Colour topHalf;      // of the coloured pixels in the upper half of the ink, summed
        Colour bottomHalf;   // and in the lower half
    } cases[] = {
        {"a Christmas tree", "\xF0\x9F\x8E\x84", Colour::Green, Colour::Green},
        {"a red heart, colour form", "\xE2\x9D\xA4\xEF\xB8\x8F", Colour::Red, Colour::Red},
        {"the flag of Ukraine, blue over yellow", "\xF0\x9F\x87\xBA\xF0\x9F\x87\xA6", Colour::Blue,
         Colour::Yellow},
        {"a thumb with a medium skin tone", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", Colour::Skin, Colour::Skin},
        {"keycap 1, a blue-grey key", "1\xEF\xB8\x8F\xE2\x83\xA3", Colour::Blue, Colour::Blue},
    };
    const auto is = [](Colour colour, long r, long g, long b) {
        switch (colour) {
        case Colour::Red: return r > 2 * g && r > 2 * b;
        case Colour::Green: return g > r && g > b;
        case Colour::Blue: return b > r && b > g;
        case Colour::Yellow: return r > 2 * b && g > 2 * b;
        case Colour::Skin: return r > g && g > b && r < 2 * b;   // brown, not red, orange or yellow
        }
        return false;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlacedLine placed;
        float box[4];
        const Ink ink = drawSlotLine(c.line, &placed, box);
        ASSERT_GT(ink.coloured, 100) << "no colour picture";
        std::vector<unsigned char> rgba(static_cast<size_t>(width * height * 4));
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        long sums[2][3] = {};   // top half, bottom half: red, green, blue
        for (int y = ink.y0; y <= ink.y1; ++y)
            for (int x = ink.x0; x <= ink.x1; ++x) {
                const unsigned char* p = &rgba[static_cast<size_t>(((height - 1 - y) * width + x) * 4)];
                if (std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) <= 40)
                    continue;
                long* sum = sums[y * 2 < ink.y0 + ink.y1 ? 0 : 1];
                for (int i = 0; i < 3; ++i)
                    sum[i] += p[i];
            }
        EXPECT_TRUE(is(c.topHalf, sums[0][0], sums[0][1], sums[0][2]))
            << "top half " << sums[0][0] << " " << sums[0][1] << " " << sums[0][2];
        EXPECT_TRUE(is(c.bottomHalf, sums[1][0], sums[1][1], sums[1][2]))
            << "bottom half " << sums[1][0] << " " << sums[1][1] << " " << sums[1][2];
    }
}

// A line the face draws is left to the face: no stack line is made for it.
TEST_F(GreetingScriptsGl, LatinLinesStayWithTheFace)
{
    PlacedLine placed;
    float box[4];
    const Ink ink = drawSlotLine("Joyeux Noël, Zoë!", &placed, box);
    EXPECT_FALSE(placed.stack);
    EXPECT_GT(ink.pixels, 300);
    EXPECT_EQ(ink.outside, 0);
    EXPECT_EQ(ink.coloured, 0);
}

// A new picture size makes every stack line again at that size, before the frame: a picture
// twice as high gives each line a texture about twice as large, over the same show units.
TEST_F(GreetingScriptsGl, LinesAreMadeAgainForANewSize)
{
    Greeting greeting;
    std::string error;
    const std::string file = "Title\n\n" + scriptGreetings[0].line + "\n";
    ASSERT_TRUE(parseGreeting(reinterpret_cast<const unsigned char*>(file.data()), file.size(), &greeting, &error));
    setShowGreeting(greeting);
    const int madeLate = stackLinesMadeLate();
    const FrameLayout small;
    const FrameLayout large = fitFrameLayout(2048, 1536);
    prepareTextSequence(small);
    const StackLineTexture* atSmall = stackLineTexture(1, 0, small);
    ASSERT_NE(atSmall, nullptr);
    const int smallWidth = atSmall->texture.width, smallHeight = atSmall->texture.height;
    const float smallLeft = atSmall->left, smallRight = atSmall->right;
    prepareTextSequence(large);
    const StackLineTexture* atLarge = stackLineTexture(1, 0, large);
    ASSERT_NE(atLarge, nullptr);
    EXPECT_NEAR(atLarge->texture.width, 2 * smallWidth, 4);
    EXPECT_NEAR(atLarge->texture.height, 2 * smallHeight, 4);
    EXPECT_NEAR(atLarge->left, smallLeft, 1.0f);
    EXPECT_NEAR(atLarge->right, smallRight, 1.0f);
    EXPECT_EQ(stackLinesMadeLate(), madeLate) << "a line was made inside a frame";
    // Drawing at a size that was not prepared still draws, and is counted.
    EXPECT_NE(stackLineTexture(1, 0, fitFrameLayout(1600, 1200)), nullptr);
    EXPECT_EQ(stackLinesMadeLate(), madeLate + 1);
}
