// Text fit: lines that fit stay put, lines too wide move left and then shrink, texts too low
// move up, and no line's advance ever reaches past a margin.
#include "effects/text_fit.h"
#include "gpu/font_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct FitCase {
    const char* what;
    Vec2 pen;
    std::vector<int> widths;
    std::vector<LinePlacement> expected;   // penX, baseline, scale
};

TEST(TextFit, TableOfLines)
{
    // Text space 512 wide, margins 12: a line may end at x = 500 at most, and is 488 wide at most.
    const FitCase cases[] = {
        {"fits: keeps its pen", {90, 230}, {300}, {{90, 230, 1}}},
        {"ends exactly at the margin: keeps its pen", {100, 100}, {400}, {{100, 100, 1}}},
        {"one unit too wide: moved left by one", {100, 100}, {401}, {{99, 100, 1}}},
        {"moved left until it ends at the margin", {150, 240}, {450}, {{50, 240, 1}}},
        {"as wide as the margins allow: at the left margin, full size", {150, 240}, {488}, {{12, 240, 1}}},
        {"wider than that: at the left margin, shrunk to end at the right one", {40, 140}, {976},
         {{12, 140, 0.5f}}},
        {"each line of a text on its own; baselines 28 apart", {40, 140}, {100, 600, 488},
         {{40, 140, 1}, {12, 168, 488.0f / 600.0f}, {12, 196, 1}}},
        {"the title's single line stays on its baseline", {20, 365}, {200}, {{20, 365, 1}}},
        {"a three-line title moves up so its last line sits on that baseline", {20, 365}, {200, 200, 200},
         {{20, 309, 1}, {20, 337, 1}, {20, 365, 1}}},
        {"a three-line text in a low slot stays where it is", {40, 240}, {10, 10, 10},
         {{40, 240, 1}, {40, 268, 1}, {40, 296, 1}}},
        {"an empty line keeps its pen", {120, 90}, {0}, {{120, 90, 1}}},
        {"no lines", {120, 90}, {}, {}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<LinePlacement> placed = fitTextLines(c.pen, c.widths);
        ASSERT_EQ(placed.size(), c.expected.size());
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_FLOAT_EQ(placed[i].penX, c.expected[i].penX) << "line " << i;
            EXPECT_FLOAT_EQ(placed[i].baseline, c.expected[i].baseline) << "line " << i;
            EXPECT_FLOAT_EQ(placed[i].scale, c.expected[i].scale) << "line " << i;
        }
    }
}

TEST(TextFit, NoAdvanceReachesPastAMargin)
{
    for (int x : {12, 20, 40, 150, 300, 499})
        for (int width = 0; width <= 4000; width += 7) {
            const LinePlacement line = fitTextLines(Vec2{static_cast<float>(x), 100}, {width})[0];
            EXPECT_GE(line.penX, textFitMargin);
            EXPECT_LE(line.penX + width * line.scale, textSpaceWidth - textFitMargin + 1e-3f)
                << "x " << x << ", width " << width;
            EXPECT_LE(line.scale, 1.0f);
            // Shrunk only when moving left was not enough.
            if (line.scale < 1.0f) {
                EXPECT_EQ(line.penX, textFitMargin);
            }
        }
}

TEST(TextFit, MarginCoversEveryGlyphsInk)
{
    // Placing advances within the margins keeps the ink on screen only if no glyph's box
    // reaches further left of its pen, or right of its advance, than the margin; and the
    // lowest baseline leaves room for the deepest descender.
    for (int i = 0; i < fontGlyphCount; ++i) {
        const FontGlyph& g = fontGlyphs[i];
        if (g.width == 0)
            continue;
        SCOPED_TRACE("glyph " + std::to_string(i));
        EXPECT_LE(-g.offsetX, textFitMargin);
        EXPECT_LE(g.offsetX + g.width - g.advance, textFitMargin);
        EXPECT_LE(lowestTextBaseline - g.offsetY + g.height, 384.0f);
    }
}

}
