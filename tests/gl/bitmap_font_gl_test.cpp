// Bitmap font under a real GL context: the texture holds the atlas, drawText leaves the passes'
// end state, and the text lands on the pixels the layout gives; colour emoji keep their own
// colours, blended as premultiplied pictures, in the same pass as the letters.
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

// The small emoji atlas, premultiplied RGBA, decoded once.
const std::vector<unsigned char>& emojiAtlas()
{
    static const std::vector<unsigned char> atlas = decodeEmojiAtlas(smallEmojiFace());
    return atlas;
}

// The emoji atlas filtered linearly and clamped at its edges, channel c, in 0-255.
float emojiSample(float s, float t, int c)
{
    const auto texel = [c](int x, int y) {
        x = std::clamp(x, 0, emojiAtlasWidth - 1);
        y = std::clamp(y, 0, emojiAtlasHeight - 1);
        return static_cast<float>(emojiAtlas()[static_cast<size_t>((y * emojiAtlasWidth + x) * 4 + c)]);
    };
    const float u = s * emojiAtlasWidth - 0.5f, v = t * emojiAtlasHeight - 0.5f;
    const int x = static_cast<int>(std::floor(u)), y = static_cast<int>(std::floor(v));
    const float fx = u - x, fy = v - y;
    const float top = texel(x, y) * (1 - fx) + texel(x + 1, y) * fx;
    const float bottom = texel(x, y + 1) * (1 - fx) + texel(x + 1, y + 1) * fx;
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
    createEmojiTexture(emoji, smallEmojiFace());
    for (const char* text : {"", "Pellum", "Pellum \xF0\x9F\x8E\x84"}) {
        SCOPED_TRACE(text);
        // The opposite of the end state, so each piece must be set by drawText.
        glEnable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glEnable(GL_DEPTH_TEST);
        texture.bind(1);
        sceneProgram().use();

        drawText(text, smallFontFace(), texture, &emoji, 20, 100, projection, 1.0f);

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

TEST_F(BitmapFontGl, EmojiTextureHoldsItsAtlas)
{
    createEmojiTexture(emoji, smallEmojiFace());
    ASSERT_NE(emoji.id, 0u);
    EXPECT_EQ(emoji.width, emojiAtlasWidth);
    EXPECT_EQ(emoji.height, emojiAtlasHeight);
    emoji.bind(0);
    GLint minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(magFilter, GL_LINEAR);
    EXPECT_EQ(wrapS, GL_CLAMP_TO_EDGE);
    EXPECT_EQ(wrapT, GL_CLAMP_TO_EDGE);
    std::vector<unsigned char> pixels(emojiAtlas().size(), 0xAB);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    EXPECT_TRUE(pixels == emojiAtlas());
    emoji.unbind(0);
}

TEST_F(BitmapFontGl, EmojiKeepTheirOwnColoursBesideWhiteLetters)
{
    ASSERT_EQ(emojiAtlas().size(), static_cast<size_t>(emojiAtlasWidth * emojiAtlasHeight * 4));
    createFontTexture(texture);
    createEmojiTexture(emoji, smallEmojiFace());
    const float grey = 0.5f;
    glClearColor(grey, grey, grey, 1);
    // Letters alone, and then with two emoji after them: the letters' pixels are the same.
    const char* letters = "Ho ho";
    const char* text = "Ho ho \xF0\x9F\x8E\x85\xE2\x9D\xA4";   // Father Christmas, a heart
    glClear(GL_COLOR_BUFFER_BIT);
    const std::vector<unsigned char> background = readRgba();
    drawText(letters, texture, 20, 100, projection, 1.0f);
    const std::vector<unsigned char> lettersAlone = readRgba();
    for (const float alpha : {1.0f, 0.5f}) {
        SCOPED_TRACE(alpha);
        glClear(GL_COLOR_BUFFER_BIT);
        drawText(text, smallFontFace(), texture, &emoji, 20, 100, projection, alpha);
        const std::vector<unsigned char> drawn = readRgba();

        // Each emoji pixel: the premultiplied picture, filtered at the pixel's centre and faded,
        // over the grey: out = colour × alpha + grey × (1 − picture alpha × alpha). A tint or a
        // dark fringe would show as a mismatch.
        std::vector<char> inEmoji(background.size() / 4, 0);
        std::vector<float> expected(background.begin(), background.end());
        int emojiQuads = 0;
        layoutText(text, 20, 100, [&](const GlyphQuad& q) {
            if (!q.emoji)
                return;
            ++emojiQuads;
            for (int y = static_cast<int>(q.y0 * 2); y < static_cast<int>(q.y1 * 2); ++y)
                for (int x = static_cast<int>(q.x0 * 2); x < static_cast<int>(q.x1 * 2); ++x) {
                    const size_t i = static_cast<size_t>(y * viewWidth + x);
                    const float s = q.s0 + ((x + 0.5f) / 2 - q.x0) / (q.x1 - q.x0) * (q.s1 - q.s0);
                    const float t = q.t0 + ((y + 0.5f) / 2 - q.y0) / (q.y1 - q.y0) * (q.t1 - q.t0);
                    const float a = emojiSample(s, t, 3) / 255.0f * alpha;
                    for (int c = 0; c < 3; ++c)
                        expected[i * 4 + c] = emojiSample(s, t, c) * alpha + expected[i * 4 + c] * (1 - a);
                    inEmoji[i] = 1;
                }
        });
        ASSERT_EQ(emojiQuads, 2);
        int mismatches = 0, letterChanges = 0, coloured = 0;
        for (size_t i = 0; i < inEmoji.size(); ++i) {
            if (!inEmoji[i]) {
                // Outside the emoji the letters are drawn as alone (at full alpha, compared).
                if (alpha == 1.0f)
                    letterChanges += std::memcmp(&drawn[i * 4], &lettersAlone[i * 4], 3) != 0 ? 1 : 0;
                continue;
            }
            for (int c = 0; c < 3; ++c)
                mismatches += std::abs(expected[i * 4 + c] - drawn[i * 4 + c]) > 4 ? 1 : 0;
            const int spread = std::max({drawn[i * 4], drawn[i * 4 + 1], drawn[i * 4 + 2]}) -
                               std::min({drawn[i * 4], drawn[i * 4 + 1], drawn[i * 4 + 2]});
            coloured += spread > 60 ? 1 : 0;
        }
        EXPECT_EQ(mismatches, 0) << "emoji pixels off their premultiplied blend";
        EXPECT_EQ(letterChanges, 0) << "letters drawn otherwise beside emoji";
        EXPECT_GT(coloured, 200) << "emoji pixels in colour, not grey or white";
    }

    // With no emoji atlas their places stay as they were.
    glClear(GL_COLOR_BUFFER_BIT);
    drawText(text, smallFontFace(), texture, nullptr, 20, 100, projection, 1.0f);
    EXPECT_TRUE(readRgba() == lettersAlone);
}

}
