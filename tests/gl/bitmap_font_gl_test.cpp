// Bitmap font under a real GL context: the texture holds the atlas, drawText leaves the passes'
// end state, and the text lands on the pixels the layout gives; a colour picture (a line the
// text stack drew) lands texel for texel in its own colours, blended as premultiplied.
#include "effects/scene_pass.h"
#include "effects/show_resources.h"
#include "effects/text_sequence.h"
#include "gpu/bitmap_font.h"
#include "gpu/draw_stream.h"

#include "gl_test_window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int viewWidth = 1024;
constexpr int viewHeight = 768;

// The small face's atlas, decoded once.
const std::vector<unsigned char>& smallAtlas()
{
    static const std::vector<unsigned char> atlas = decodeFontAtlas(smallFontFace());
    return atlas;
}

float atlasTexel(int x, int y)
{
    x = std::clamp(x, 0, fontAtlasWidth - 1);
    y = std::clamp(y, 0, fontAtlasHeight - 1);
    return smallAtlas()[static_cast<size_t>(y * fontAtlasWidth + x)];
}

// The atlas as a linearly filtered, edge-clamped texture, in 0-255.
float atlasCoverage(float s, float t)
{
    const float u = s * fontAtlasWidth - 0.5f, v = t * fontAtlasHeight - 0.5f;
    const int x = static_cast<int>(std::floor(u)), y = static_cast<int>(std::floor(v));
    const float fx = u - x, fy = v - y;
    const float top = atlasTexel(x, y) * (1 - fx) + atlasTexel(x + 1, y) * fx;
    const float bottom = atlasTexel(x, y + 1) * (1 - fx) + atlasTexel(x + 1, y + 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

// The show's window, with the text view: top-down 1024 x 768, scaled by 2.
class BitmapFontGl : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        glViewport(0, 0, viewWidth, viewHeight);
        std::string error;
        ASSERT_TRUE(createPassPrograms(&error)) << error;
        ASSERT_TRUE(DrawStream::create());
        projection = orthoMatrix(0, viewWidth, viewHeight, 0, -1, 1);
        scale(projection, 2, 2, 2);
    }

    void TearDown() override
    {
        texture.destroy();
        emoji.destroy();
        DrawStream::release();
        releasePassPrograms();
        GLTest::TearDown();
    }

    // Red channel of the framebuffer, top row first.
    std::vector<unsigned char> readRed()
    {
        std::vector<unsigned char> rgba(static_cast<size_t>(viewWidth * viewHeight * 4));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, viewWidth, viewHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::vector<unsigned char> red(static_cast<size_t>(viewWidth * viewHeight));
        for (int y = 0; y < viewHeight; ++y)
            for (int x = 0; x < viewWidth; ++x)
                red[static_cast<size_t>(y * viewWidth + x)] =
                    rgba[static_cast<size_t>(((viewHeight - 1 - y) * viewWidth + x) * 4)];
        return red;
    }

    // The framebuffer, RGBA, top row first.
    std::vector<unsigned char> readRgba()
    {
        std::vector<unsigned char> rgba(static_cast<size_t>(viewWidth * viewHeight * 4));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, viewWidth, viewHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::vector<unsigned char> flipped(rgba.size());
        const size_t row = static_cast<size_t>(viewWidth * 4);
        for (int y = 0; y < viewHeight; ++y)
            std::copy_n(&rgba[static_cast<size_t>(viewHeight - 1 - y) * row], row, &flipped[static_cast<size_t>(y) * row]);
        return flipped;
    }

    Texture texture;
    Texture emoji;
    Mat4 projection{};
};

TEST_F(BitmapFontGl, TextureHoldsTheAtlas)
{
    createFontTexture(texture);
    ASSERT_NE(texture.id, 0u);
    EXPECT_EQ(texture.width, fontAtlasWidth);
    EXPECT_EQ(texture.height, fontAtlasHeight);
    texture.bind(0);
    GLint minFilter = 0, wrapT = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(wrapT, GL_CLAMP_TO_EDGE);

    std::vector<unsigned char> pixels(static_cast<size_t>(fontAtlasWidth * fontAtlasHeight), 0xAB);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, pixels.data());
    EXPECT_TRUE(pixels == smallAtlas());
    texture.unbind(0);
}

TEST_F(BitmapFontGl, DrawingEndsInTheFixedState)
{
    createFontTexture(texture);
    const unsigned char texel[4] = {200, 0, 0, 255};
    emoji.createColour(1, 1, texel);
    for (const char* text : {"", "Pellum", "a picture"}) {
        SCOPED_TRACE(text);
        // The opposite of the end state, so each piece must be set by drawText.
        glEnable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glEnable(GL_DEPTH_TEST);
        texture.bind(1);
        sceneProgram().use();

        if (std::strcmp(text, "a picture") == 0)
            drawTextPicture(emoji, 20, 100, 60, 120, projection, 1.0f);
        else
            drawText(text, smallFontFace(), texture, 20, 100, projection, 1.0f);

        GLint bound = -1, program = -1, active = -1;
        GLboolean depthWrites = GL_FALSE;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_TRUE(depthWrites);
        EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_EQ(program, 0);
        EXPECT_EQ(active, GL_TEXTURE0);
        for (int unit = 0; unit < 2; ++unit) {
            glActiveTexture(GL_TEXTURE0 + unit);
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
            EXPECT_EQ(bound, 0) << "unit " << unit;
        }
        glActiveTexture(GL_TEXTURE0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(BitmapFontGl, TextLandsWhereItIsLaidOut)
{
    ASSERT_EQ(smallAtlas().size(), static_cast<size_t>(fontAtlasWidth * fontAtlasHeight));
    createFontTexture(texture);
    // Grey, not black, so that the blend of each glyph over what lies beneath shows.
    glClearColor(0.5f, 0.5f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const std::vector<unsigned char> background = readRed();
    const char* text = "Pellum Christmas\n 2004";
    drawText(text, texture, 20, 100, projection, 1.0f);
    const std::vector<unsigned char> red = readRed();

    // Window pixels covered by the laid-out quads, at the view's scale of 2, and the light each
    // should show: the atlas filtered linearly at the pixel centre, blended over what the
    // glyphs before it left (script letters overlap their neighbours).
    std::vector<unsigned char> covered(red.size(), 0);
    std::vector<float> expected(background.begin(), background.end());
    layoutText(text, 20, 100, [&](const GlyphQuad& q) {
        for (int y = static_cast<int>(q.y0 * 2); y < static_cast<int>(q.y1 * 2); ++y)
            for (int x = static_cast<int>(q.x0 * 2); x < static_cast<int>(q.x1 * 2); ++x) {
                const size_t i = static_cast<size_t>(y * viewWidth + x);
                const float s = q.s0 + ((x + 0.5f) / 2 - q.x0) / (q.x1 - q.x0) * (q.s1 - q.s0);
                const float t = q.t0 + ((y + 0.5f) / 2 - q.y0) / (q.y1 - q.y0) * (q.t1 - q.t0);
                const float alpha = atlasCoverage(s, t) / 255.0f;
                expected[i] = expected[i] * (1 - alpha) + 255.0f * alpha;
                covered[i] = 1;
            }
    });

    int mismatches = 0, changedOutside = 0, brightest = 0;
    long lift = 0;   // total light added over the background
    for (size_t i = 0; i < red.size(); ++i) {
        mismatches += std::abs(expected[i] - red[i]) > 4 ? 1 : 0;
        changedOutside += (!covered[i] && red[i] != background[i]) ? 1 : 0;
        brightest = std::max(brightest, static_cast<int>(red[i]));
        lift += red[i] - background[i];
    }
    EXPECT_EQ(mismatches, 0) << "pixels whose light differs from the blended atlas";
    EXPECT_EQ(changedOutside, 0) << "light outside every glyph quad";
    EXPECT_GT(brightest, 240) << "glyph strokes reach full coverage";

    // A faded colour dims the text in proportion to its alpha.
    glClear(GL_COLOR_BUFFER_BIT);
    drawText(text, texture, 20, 100, projection, 0.5f);
    const std::vector<unsigned char> faded = readRed();
    long fadedLift = 0;
    for (size_t i = 0; i < faded.size(); ++i)
        fadedLift += faded[i] - background[i];
    ASSERT_GT(lift, 0);
    EXPECT_NEAR(static_cast<double>(fadedLift) / static_cast<double>(lift), 0.5, 0.03);
}

// A picture of distinct colours drawn on whole pixels lands texel for texel, each in its own
// colour faded by alpha: premultiplied over the black framebuffer, a texel (r, g, b, a) gives
// (r, g, b) × alpha. A picture drawn upside down or shifted by a texel fails.
TEST_F(BitmapFontGl, PictureLandsTexelForTexel)
{
    constexpr int width = 6, height = 4;
    std::vector<unsigned char> picture;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char a = static_cast<unsigned char>(x == 0 ? 128 : 255);
            // Premultiplied: no channel above alpha.
            picture.insert(picture.end(), {static_cast<unsigned char>(std::min<int>(a, 40 * x + 20)),
                                           static_cast<unsigned char>(std::min<int>(a, 60 * y + 10)),
                                           static_cast<unsigned char>(std::min<int>(a, 200 - 30 * x)), a});
        }
    emoji.createColour(width, height, picture.data());
    const Mat4 showUnits = orthoMatrix(0, viewWidth, viewHeight, 0, -1, 1);
    for (const float alpha : {1.0f, 0.5f}) {
        SCOPED_TRACE(alpha);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        drawTextPicture(emoji, 100, 50, 100 + width, 50 + height, showUnits, alpha);
        const std::vector<unsigned char> framebuffer = readRgba();
        int off = 0, drawnOutside = 0;
        for (int y = 40; y < 64; ++y)
            for (int x = 90; x < 116; ++x) {
                const unsigned char* pixel = &framebuffer[static_cast<size_t>((y * viewWidth + x) * 4)];
                const bool inside = x >= 100 && x < 100 + width && y >= 50 && y < 50 + height;
                if (!inside) {
                    drawnOutside += pixel[0] + pixel[1] + pixel[2] > 0;
                    continue;
                }
                const unsigned char* texel = &picture[static_cast<size_t>(((y - 50) * width + (x - 100)) * 4)];
                for (int c = 0; c < 3; ++c)
                    off += std::abs(pixel[c] - static_cast<int>(std::lround(texel[c] * alpha))) > 3;
            }
        EXPECT_EQ(off, 0) << "channels off their texels";
        EXPECT_EQ(drawnOutside, 0) << "pixels drawn outside the picture's rectangle";
    }
}

}
