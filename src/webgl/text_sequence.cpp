// Text sequence on WebGL: the slot's two texts laid out by the shared font layout and drawn
// with the alpha atlas, twice the font's size, in top-down screen units.
#include "effects/text_sequence.h"

#include "effects/show_constants.h"
#include "effects/text_slots.h"
#include "gpu/font_layout.h"
#include "webgl/renderer.h"

#include <vector>

namespace {

// A text unit is scaled by this on all three axes, so a glyph laid out at pen x 100 lands at
// window pixel 200.
constexpr float textScale = 2.0f;   // one text unit is two window pixels

// Any number other than titleTextNumber indexes textLines from 1: number 1 reads textLines[0].
const char* textNumbered(int number) { return number == titleTextNumber ? titleText : textLines[number - 1]; }

void drawNumberedText(const Mat4& mvp, int number, float alpha)
{
    std::vector<TexturedVertex> corners;
    const Vec2& pen = textPositions[number];
    layoutText(textNumbered(number), static_cast<int>(pen.x), static_cast<int>(pen.y),
               [&corners](const GlyphQuad& q) {
                   corners.push_back({q.x0, q.y0, 0.0f, q.s0, q.t0});
                   corners.push_back({q.x1, q.y0, 0.0f, q.s1, q.t0});
                   corners.push_back({q.x1, q.y1, 0.0f, q.s1, q.t1});
                   corners.push_back({q.x0, q.y1, 0.0f, q.s0, q.t1});
               });
    const float colour[4] = {1.0f, 1.0f, 1.0f, alpha};
    WebRenderer::useProgram(webResources.text, mvp, colour);
    // Four corners per glyph, so the quad count is the corner count divided by 4.
    WebRenderer::drawQuads(corners.data(), static_cast<int>(corners.size() / 4));
}

}

void drawTextSequence(float time, float startTime)
{
    if (!WebRenderer::passesDrawn())
        return;
    TextSlot slot;
    if (!chooseTextSlot(time - startTime, &slot))
        return;

    // Viewport, depth, culling and blending are all set here rather than assumed, because an
    // earlier pass in the frame may leave them otherwise.
    glViewport(0, 0, windowWidth, windowHeight);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, webResources.fontTexture);

    // Top 0 and bottom windowHeight make y grow downward in window pixels, matching the layout's
    // top-down units.
    Mat4 mvp = orthoMatrix(0.0, windowWidth, windowHeight, 0.0, -1.0, 1.0);
    scale(mvp, textScale, textScale, textScale);
    // Crossfade between the two texts: at slot.t 0.25 the outgoing text has alpha 0.75 and the
    // incoming text 0.25.
    drawNumberedText(mvp, slot.outgoing, 1.0f - slot.t);
    drawNumberedText(mvp, slot.incoming, slot.t);

    // The depth mask is turned back on, so a pass that clears depth afterwards is not blocked by
    // this pass leaving depth writes off.
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}
