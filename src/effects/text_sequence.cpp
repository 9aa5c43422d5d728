// Text sequence: two texts per slot, the outgoing one fading out as the incoming one fades in.
// A string is one batch of textured quads laid out by font_layout.
#include "effects/text_sequence.h"

#include "effects/frame_layout.h"
#include "effects/show_greeting.h"
#include "effects/show_resources.h"
#include "effects/stack_lines.h"
#include "effects/text_slots.h"
#include "gpu/draw_stream.h"
#include "gpu/gl_check.h"
#include "gpu/pass_clock.h"
#include "gpu/pass_state.h"

#include <vector>

namespace {

// The font's glyphs and the text stack's line pictures with one program. Each corner's z is a
// flag, not a depth: 0 reads the font's atlas (unit 0), 1 a picture (unit 1); flat either way.
const char* const vertexShader = R"(
attribute vec3 position;
attribute vec2 texcoord;
varying vec2 uv;
varying float emoji;
void main()
{
    uv = texcoord;
    emoji = position.z;
    gl_Position = mvp * vec4(position.xy, 0.0, 1.0);
}
)";

// The font's alpha texture reads (0, 0, 0, a): modulating, as GL_MODULATE did, keeps the colour
// and scales its alpha. A picture keeps its own colours, only faded: it is premultiplied
// (so filtering blends its edges into transparent black, never into a dark fringe), and dividing
// by alpha gives the colour that the blend, source alpha over the rest, scales back.
const char* const fragmentShader = R"(
uniform sampler2D unit0;
uniform sampler2D unit1;
varying vec2 uv;
varying float emoji;
void main()
{
    if (emoji > 0.5) {
        vec4 texel = texture2D(unit1, uv);
        gl_FragColor = vec4(texel.rgb / max(texel.a, 1.0 / 255.0), colour.a * texel.a);
    } else {
        gl_FragColor = vec4(colour.rgb, colour.a * texture2D(unit0, uv).a);
    }
}
)";

// mvp: the caller's projection; colour: white with the text's alpha.
StreamProgram textPass;

constexpr float textScale = 2.0f;   // one text unit is two show units

const char* textNumbered(int number) { return number == titleTextNumber ? titleText : textLines[number - 1]; }

// Draws with the face that suits the pixels one font unit covers in the window: at the show's
// own size the small face, as always; on a bigger picture the large one, in the same layout,
// once prepareTextSequence has made its atlas. `pixelsPerShowUnit`: the picture's height in
// pixels over showHeight.
void drawTextAt(const char* text, int x, int y, const Mat4& projection, float unitScale, float pixelsPerShowUnit,
                float alpha)
{
    const float pixelsPerUnit = pixelsPerShowUnit * unitScale;
    const FontFace& face = fontFaceFor(pixelsPerUnit);
    if (&face == &largeFontFace() && largeFontAtlas().id != 0)
        drawText(text, face, largeFontAtlas(), x, y, projection, alpha);
    else
        drawText(text, smallFontFace(), fontTexture, x, y, projection, alpha);
}

// A greeting's text, line by line where the fit rule puts each, in the slot's pen position: the
// face's lines with the face, the others as the text stack drew them for this size.
void drawGreetingText(const Mat4& showProjection, const Mat4& projection, int number, const std::string& text,
                      const Vec2& pen, const FrameLayout& layout, float alpha)
{
    const float pixelsPerShowUnit = static_cast<float>(layout.pictureHeight) / showHeight;
    const std::vector<PlacedLine> lines = placeTextLines(text, pen);
    for (size_t i = 0; i < lines.size(); ++i) {
        const PlacedLine& line = lines[i];
        if (line.stack) {
            if (const StackLineTexture* made = stackLineTexture(number, static_cast<int>(i), layout))
                drawTextPicture(made->texture, made->left, made->top, made->right, made->bottom, showProjection,
                                alpha);
            continue;
        }
        Mat4 placed = projection;
        translate(placed, line.penX, line.baseline, 0.0f);
        scale(placed, line.scale, line.scale, 1.0f);
        drawTextAt(line.text.c_str(), 0, 0, placed, textScale * line.scale, pixelsPerShowUnit, alpha);
    }
}

void drawNumberedText(const Mat4& showProjection, const Mat4& projection, int number, const FrameLayout& layout,
                      float alpha)
{
    const Vec2& pen = textPositions[number];
    const float pixelsPerShowUnit = static_cast<float>(layout.pictureHeight) / showHeight;
    if (const Greeting* greeting = showGreeting()) {
        drawGreetingText(showProjection, projection, number, greetingText(*greeting, number), pen, layout, alpha);
        return;
    }
    drawTextAt(textNumbered(number), static_cast<int>(pen.x), static_cast<int>(pen.y), projection, textScale,
               pixelsPerShowUnit, alpha);
}

}

namespace {
PassClock::Pass textClock = PassClock::other;   // the text's share of a frame
}

bool createTextProgram(std::string* error)
{
    textClock = PassClock::registerPass("text");
    return createStreamProgram(textPass, "the text", fragmentShader, error, vertexShader);
}

void releaseTextProgram()
{
    releaseStreamProgram(textPass);
}

const ShaderProgram& textProgram() { return textPass.program; }

void drawText(const char* text, const Texture& font, int x, int y, const Mat4& projection, float alpha)
{
    drawText(text, smallFontFace(), font, x, y, projection, alpha);
}

namespace {

// The quads, z telling the program which texture a corner reads: 0 the font's on unit 0, 1 a
// picture on unit 1.
void drawTextQuads(const std::vector<TexturedVertex>& corners, const Mat4& projection, float alpha)
{
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const float colour[4] = {1.0f, 1.0f, 1.0f, alpha};
    useStreamProgram(textPass, projection, colour);
    DrawStream::drawQuads(corners.data(), static_cast<int>(corners.size() / 4));
    endPassState();
}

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
    font.bind(0);
    drawTextQuads(corners, projection, alpha);
}

void drawTextPicture(const Texture& picture, float left, float top, float right, float bottom, const Mat4& projection,
                     float alpha)
{
    const std::vector<TexturedVertex> corners = {
        {left, top, 1.0f, 0.0f, 0.0f},
        {right, top, 1.0f, 1.0f, 0.0f},
        {right, bottom, 1.0f, 1.0f, 1.0f},
        {left, bottom, 1.0f, 0.0f, 1.0f},
    };
    picture.bind(1);
    fontTexture.bind(0);
    drawTextQuads(corners, projection, alpha);
}

void prepareTextSequence(const FrameLayout& layout)
{
    const float pixelsPerShowUnit = static_cast<float>(layout.pictureHeight) / showHeight;
    if (&fontFaceFor(pixelsPerShowUnit * textScale) == &largeFontFace())
        makeLargeFontAtlas();
    prepareStackLines(layout);
}

void drawTextSequence(float time, float startTime, const FrameLayout& layout)
{
    PassClock::begin(textClock);
    TextSlot slot;
    if (!chooseTextSlot(time - startTime, &slot))
        return;
    usePictureViewport(layout);
    const Mat4 showProjection = orthoMatrix(0.0, showWidth, showHeight, 0.0, -1.0, 1.0);
    Mat4 projection = showProjection;
    scale(projection, textScale, textScale, textScale);
    drawNumberedText(showProjection, projection, slot.outgoing, layout, 1.0f - slot.t);
    drawNumberedText(showProjection, projection, slot.incoming, layout, slot.t);
    checkGl("the text");
}
