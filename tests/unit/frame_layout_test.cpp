// Frame layout: the 4:3 picture in drawables of every shape, and the window fitted to a display.
#include "effects/frame_layout.h"
#include "platform/gl_window.h"

#include <gtest/gtest.h>

TEST(FrameLayout, PictureIsCentredAtFourThree)
{
    struct Case {
        int width, height;
        int x, y, pictureWidth, pictureHeight;
    };
    const Case cases[] = {
        {1024, 768, 0, 0, 1024, 768},          // the show's own size: the whole drawable
        {2048, 1536, 0, 0, 2048, 1536},
        {1920, 1080, 240, 0, 1440, 1080},      // wide: bars left and right
        {3840, 2160, 480, 0, 2880, 2160},
        {1024, 1024, 0, 128, 1024, 768},       // tall: bars above and below
        {1366, 768, 171, 0, 1024, 768},        // the odd pixel of the bars goes right
        {1023, 768, 0, 0, 1023, 767},          // 767.25 rounds down
        {1, 1, 0, 0, 1, 1},
        {0, -5, 0, 0, 1, 1},                   // nothing counts as one pixel
    };
    for (const Case& c : cases) {
        const FrameLayout layout = fitFrameLayout(c.width, c.height);
        EXPECT_EQ(layout.x, c.x) << c.width << " x " << c.height;
        EXPECT_EQ(layout.y, c.y) << c.width << " x " << c.height;
        EXPECT_EQ(layout.pictureWidth, c.pictureWidth) << c.width << " x " << c.height;
        EXPECT_EQ(layout.pictureHeight, c.pictureHeight) << c.width << " x " << c.height;
        EXPECT_LE(layout.x + layout.pictureWidth, layout.width);
        EXPECT_LE(layout.y + layout.pictureHeight, layout.height);
    }
}

TEST(FrameLayout, DefaultIsTheShowsOwnSize)
{
    const FrameLayout layout;
    const FrameLayout fitted = fitFrameLayout(showWidth, showHeight);
    EXPECT_EQ(layout.width, fitted.width);
    EXPECT_EQ(layout.height, fitted.height);
    EXPECT_EQ(layout.pictureWidth, fitted.pictureWidth);
    EXPECT_EQ(layout.pictureHeight, fitted.pictureHeight);
    EXPECT_EQ(layout.pictureWidth, showWidth);
}

TEST(WindowSize, LargestOfTheSameShapeThatFits)
{
    struct Case {
        int limitWidth, limitHeight;
        int width, height;
    };
    const Case cases[] = {
        {1920, 1050, 1024, 768},   // fits: as asked
        {1024, 768, 1024, 768},
        {1366, 738, 984, 738},     // a 1366 × 768 laptop less its panel
        {800, 1000, 800, 600},     // narrow
        {1280, 720, 960, 720},
    };
    for (const Case& c : cases) {
        int width = 0, height = 0;
        GLWindow::fitWithin(1024, 768, c.limitWidth, c.limitHeight, &width, &height);
        EXPECT_EQ(width, c.width) << c.limitWidth << " x " << c.limitHeight;
        EXPECT_EQ(height, c.height) << c.limitWidth << " x " << c.limitHeight;
    }
}
