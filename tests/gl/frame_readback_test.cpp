// Frame readback ring: every pushed frame comes back once, in order, in the GL's own layout
// (BGRA, bottom row first), with or without pixel-buffer objects.
#include "gpu/frame_readback.h"

#include "gl_test_window.h"

#include <array>
#include <vector>

namespace {

// Every case here gets the shared window with its context current before it runs, and must leave
// no GL error behind.
class FrameReadbackTest : public GLTest {};

using Bgra = std::array<int, 4>;

// The window cleared to one colour for frame `i`, its bottom row to another.
void drawFrame(int i)
{
    // The scissor is switched off first, so the full-window clear is not cut down by any scissor
    // state left from earlier; the second clear then reaches only row 0, the bottom row in GL's
    // coordinates.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(static_cast<float>(i) / 10.0f, 0.5f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, GLTestWindow::width, 1);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

// Reads the four bytes of pixel `index` (row × width + column) as the ring returns them, in BGRA
// order.
Bgra texel(const std::vector<unsigned char>& pixels, size_t index)
{
    return {pixels[index * 4], pixels[index * 4 + 1], pixels[index * 4 + 2], pixels[index * 4 + 3]};
}

}

TEST_F(FrameReadbackTest, EveryFrameComesBackOnceInOrder)
{
    constexpr int width = 64, height = 32;
    // The test expects create to succeed only when depth is over 1, yet both depths must still
    // hand back all five frames.
    for (const int depth : {3, 1}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        FrameReadbackRing ring;
        EXPECT_EQ(ring.create(width, height, depth), depth > 1);
        std::vector<std::vector<unsigned char>> frames;
        std::vector<unsigned char> pixels;
        for (int i = 0; i < 5; ++i) {
            drawFrame(i);
            // A push may hand back an earlier frame in `pixels`; whatever it holds back is drained
            // by pop, so the two together must yield five frames in order.
            if (ring.push(pixels))
                frames.push_back(pixels);
        }
        while (ring.pop(pixels))
            frames.push_back(pixels);
        ASSERT_EQ(frames.size(), 5u);
        for (int i = 0; i < 5; ++i) {
            ASSERT_EQ(frames[i].size(), static_cast<size_t>(width * height * 4));
            EXPECT_EQ(texel(frames[i], 0), (Bgra{0, 255, 0, 255})) << "frame " << i << ": the bottom row first";
            // Frame 2, for instance: 0.2 × 255 + 0.5 = 51.5, which truncates to 51, so the
            // expected texel is {255, 128, 51, 255} within 1 per byte.
            const int red = static_cast<int>(i / 10.0f * 255.0f + 0.5f);
            const Bgra expected{255, 128, red, 255};
            // Row 5, column 7 lies above the green bottom row, in the frame's own colour.
            const Bgra above = texel(frames[i], width * 5 + 7);
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(above[k], expected[k], 1) << "frame " << i << ", byte " << k;
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}
