// Bitmap font: uploads the embedded atlases as alpha textures and draws strings as one batch
// of textured quads laid out by font_layout.
#include "gpu/bitmap_font.h"

#include "gpu/draw_stream.h"
#include "gpu/pass_programs.h"
#include "gpu/pass_state.h"

#include <vector>

void createFontTexture(Texture& texture)
{
    const std::vector<unsigned char> coverage = decodeFontAtlas(smallFontFace());
    if (!coverage.empty())
        texture.createAlpha(fontAtlasWidth, fontAtlasHeight, coverage.data());
}

void createLargeFontTexture(Texture& texture)
{
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (largest < largeFontAtlasWidth || largest < largeFontAtlasHeight)
        return;
    const std::vector<unsigned char> coverage = decodeFontAtlas(largeFontFace());
    if (!coverage.empty())
        texture.createAlpha(largeFontAtlasWidth, largeFontAtlasHeight, coverage.data());
}

void drawText(const char* text, const Texture& font, int x, int y, const Mat4& projection, float alpha)
{
    drawText(text, smallFontFace(), font, x, y, projection, alpha);
}

void drawText(const char* text, const FontFace& face, const Texture& font, int x, int y, const Mat4& projection,
              float alpha)
{
    std::vector<TexturedVertex> corners;
    layoutText(face, text, x, y, [&corners](const GlyphQuad& q) {
        corners.push_back({q.x0, q.y0, 0.0f, q.s0, q.t0});
        corners.push_back({q.x1, q.y0, 0.0f, q.s1, q.t0});
        corners.push_back({q.x1, q.y1, 0.0f, q.s1, q.t1});
        corners.push_back({q.x0, q.y1, 0.0f, q.s0, q.t1});
    });
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    font.bind(0);
    const float colour[4] = {1.0f, 1.0f, 1.0f, alpha};
    usePassProgram(passPrograms.text, projection, colour);
    DrawStream::drawQuads(corners.data(), static_cast<int>(corners.size() / 4));
    endPassState();
}
