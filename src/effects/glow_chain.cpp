// Glow chain: every pass reads its source target directly as a texture and lets the source's
// mipmaps do the size reduction. Each program does what a fixed-function texture environment
// did (GL_MODULATE for the taps, GL_COMBINE with GL_SUBTRACT for the bright pass), so the glow
// keeps the picture it had.
#include "effects/glow_chain.h"

#include "effects/show_resources.h"
#include "gpu/draw_stream.h"
#include "gpu/gl_check.h"
#include "gpu/pass_clock.h"
#include "gpu/pass_state.h"

namespace {

// Their shares of a frame: scene → bright pass target, the six-tap blur, the six-tap downsample.
struct {
    PassClock::Pass bright = PassClock::other, blur = PassClock::other, down = PassClock::other;
} clocks;

const char* const brightFragmentShader = R"(
uniform sampler2D unit0;
uniform vec4 constant;
varying vec2 uv;
void main()
{
    vec4 texel = texture2D(unit0, uv);
    gl_FragColor = vec4(max(texel.rgb - constant.rgb, 0.0), texel.a * colour.a);
}
)";

// mvp: one unit per pixel of the destination; colour: the taps' colour, the bright pass's alpha.
StreamProgram taps, bright;
GLint brightConstant = -1;   // vec4: the colour the bright pass subtracts

// The destination's corners, shifted half a pixel toward the origin, in corner order.
void passQuad(int width, int height, const float s[4], const float t[4], TexturedVertex* corners)
{
    const float w = static_cast<float>(width) - 0.5f;
    const float h = static_cast<float>(height) - 0.5f;
    const float x[4] = {-0.5f, -0.5f, w, w};
    const float y[4] = {-0.5f, h, h, -0.5f};
    for (int corner = 0; corner < 4; ++corner)
        corners[corner] = TexturedVertex{x[corner], y[corner], 0.0f, s[corner], t[corner]};
}

// One unit per pixel of the destination.
Mat4 pixelProjection(const RenderTarget& destination)
{
    return orthoMatrix(0.0, destination.width(), 0.0, destination.height(), -1.0, 1.0);
}

// Clears the destination and binds the source on unit 0; no depth test, and no culling, since
// the quads wind clockwise.
bool beginPass(RenderTarget& destination, RenderTarget& source)
{
    if (!destination.beginDrawing())
        return false;
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    source.bindAsTexture(0);
    source.setFilter(GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR);
    source.setWrap(GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
    return true;
}

void endPass(RenderTarget& destination, const char* name)
{
    endPassState();
    checkGl(name);
    destination.endDrawing();
}

// Adds six copies of the source, each stretched about its centre by one tap offset, with
// alpha `tapAlpha` each (texel alpha weighs in too).
void drawBlurPass(RenderTarget& destination, RenderTarget& source, float tapAlpha, const char* name)
{
    if (!beginPass(destination, source))
        return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    const float colour[4] = {1.0f, 1.0f, 1.0f, tapAlpha};
    useStreamProgram(taps, pixelProjection(destination), colour);

    const int width = destination.width(), height = destination.height();
    const float kx = 1.0f / static_cast<float>(width);
    const float ky = 1.0f / static_cast<float>(height);
    TexturedVertex corners[6 * 4];
    for (int tap = 0; tap < 6; ++tap) {
        const float dx = glowOffsets[tap].x * kx;
        const float dy = glowOffsets[tap].y * ky;
        const float s[4] = {-dx, -dx, 1.0f + dx, 1.0f + dx};
        const float t[4] = {-dy, 1.0f + dy, 1.0f + dy, -dy};
        passQuad(width, height, s, t, corners + 4 * tap);
    }
    DrawStream::drawQuads(corners, 6);
    endPass(destination, name);
}

}

void drawBrightPass(float t)
{
    RenderTarget& destination = targets256[1];
    if (!beginPass(destination, sceneTarget))
        return;
    glDisable(GL_BLEND);
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    useStreamProgram(bright, pixelProjection(destination), white);
    float constant[4];
    glowBrightConstant(t, constant);
    glUniform4fv(brightConstant, 1, constant);

    const float s[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    const float tc[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    TexturedVertex corners[4];
    passQuad(destination.width(), destination.height(), s, tc, corners);
    DrawStream::drawQuads(corners, 1);
    endPass(destination, "the bright pass");
}

void drawGlowBlurPass()
{
    drawBlurPass(targets256[0], targets256[1], 0.16666667f, "the glow blur");
}

void drawGlowDownsamplePass()
{
    drawBlurPass(targets128[0], targets256[0], 0.5f, "the glow downsample");
}

void drawGlowChain(float t)
{
    PassClock::begin(clocks.bright);
    drawBrightPass(t);
    PassClock::begin(clocks.blur);
    drawGlowBlurPass();
    PassClock::begin(clocks.down);
    drawGlowDownsamplePass();
}

bool createGlowTapProgram(std::string* error)
{
    clocks.bright = PassClock::registerPass("glow bright");
    clocks.blur = PassClock::registerPass("glow blur");
    clocks.down = PassClock::registerPass("glow down");
    return createStreamProgram(taps, "the glow tap", modulateFragmentShader, error);
}

bool createBrightProgram(std::string* error)
{
    if (!createStreamProgram(bright, "the bright pass", brightFragmentShader, error))
        return false;
    brightConstant = bright.program.uniform("constant");
    return true;
}

void releaseGlowPrograms()
{
    releaseStreamProgram(taps);
    releaseStreamProgram(bright);
    brightConstant = -1;
}

const ShaderProgram& glowTapProgram() { return taps.program; }
const ShaderProgram& brightProgram() { return bright.program; }
