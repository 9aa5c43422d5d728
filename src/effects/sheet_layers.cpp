// Sheet layers: on a software renderer every pass reads and writes the whole sheet's pixels,
// so the one-pass program does the work of four with one framebuffer round trip.
#include "effects/sheet_layers.h"

#include "gpu/bezier_draw.h"
#include "gpu/sheet_program.h"
#include "gpu/show_resources.h"

#include <GL/glew.h>

namespace {

void setColour(float fade, float alpha) { glColor4f(fade, fade, fade, alpha); }

// Targets are sampled clamped with the given filter and left with repeat wrap and trilinear
// filter, which every pass that reads them sets again.
void bindTarget(RenderTarget& target, int unit, GLenum minFilter)
{
    target.bindAsTexture(unit);
    target.setFilter(minFilter, GL_LINEAR);
    target.setWrap(GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
}

void releaseTarget(RenderTarget& target, int unit)
{
    target.bindAsTexture(unit);
    target.setWrap(GL_REPEAT, GL_REPEAT);
    target.setFilter(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
    target.releaseTexture(unit);
}

// One additive layer: the sheet with a render target as its texture and the colour scaled by
// the fade.
void drawTargetLayer(const std::vector<BezierVertex>& vertices, int columns, int strips, RenderTarget& target,
                     GLenum minFilter, float fade)
{
    bindTarget(target, 0, minFilter);
    glEnable(GL_TEXTURE_2D);
    setColour(fade, fade);
    drawBezierStrips(vertices, columns, strips);
    glDisable(GL_TEXTURE_2D);
    releaseTarget(target, 0);
}

}

void drawSheetLayersInFourPasses(const std::vector<BezierVertex>& vertices, int columns, int strips, float fade,
                                 float logoAlpha)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    drawTargetLayer(vertices, columns, strips, sceneTarget, GL_LINEAR_MIPMAP_LINEAR, fade);
    drawTargetLayer(vertices, columns, strips, targets256[0], GL_LINEAR_MIPMAP_NEAREST, fade);
    drawTargetLayer(vertices, columns, strips, targets128[0], GL_LINEAR_MIPMAP_NEAREST, fade);

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    logoTextures[0].bind(0);
    logoTextures[0].setWrap(GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
    setColour(fade, logoAlpha);
    drawBezierStrips(vertices, columns, strips);
    glDisable(GL_TEXTURE_2D);
    logoTextures[0].unbind(0);
    glDisable(GL_BLEND);
}

void drawSheetLayers(const std::vector<BezierVertex>& vertices, int columns, int strips, float fade, float logoAlpha)
{
    if (!sheetProgram.id()) {
        drawSheetLayersInFourPasses(vertices, columns, strips, fade, logoAlpha);
        return;
    }
    bindTarget(sceneTarget, sheetSceneUnit, GL_LINEAR_MIPMAP_LINEAR);
    bindTarget(targets256[0], sheetGlowUnit, GL_LINEAR_MIPMAP_NEAREST);
    bindTarget(targets128[0], sheetSmallGlowUnit, GL_LINEAR_MIPMAP_NEAREST);
    logoTextures[0].bind(sheetLogoUnit);
    logoTextures[0].setWrap(GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
    sheetProgram.use();
    glUniform1f(sheetProgram.uniform("fade"), fade);
    glUniform1f(sheetProgram.uniform("logoAlpha"), logoAlpha);
    // The program's colour is the layers' sum mixed with the logo, its alpha the logo's
    // opacity: what lies under the sheet shows through as much as the logo lets it.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    drawBezierStrips(vertices, columns, strips);
    glDisable(GL_BLEND);
    ShaderProgram::useNone();
    logoTextures[0].unbind(sheetLogoUnit);
    releaseTarget(targets128[0], sheetSmallGlowUnit);
    releaseTarget(targets256[0], sheetGlowUnit);
    releaseTarget(sceneTarget, sheetSceneUnit);
}
