// Text sequence: two texts per slot, the outgoing one fading out as the incoming one fades in.
// A string is one batch of textured quads laid out by font_layout.
#include "effects/text_sequence.h"

#include "effects/frame_layout.h"
#include "effects/show_greeting.h"
#include "effects/show_resources.h"
#include "effects/text_slots.h"
#include "gpu/draw_stream.h"
#include "gpu/gl_check.h"
#include "gpu/pass_clock.h"
#include "gpu/pass_state.h"

#include <vector>

namespace {

// The font's glyphs and the colour emoji in one pass. Each corner's z is a flag, not a depth:
// 0 reads the font's atlas (unit 0), 1 the emoji's (unit 1); the text is drawn flat either way.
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
// and scales its alpha. An emoji keeps its own colours, only faded: its atlas is premultiplied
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

const Texture* madeOrNone(const Texture& texture) { return texture.id != 0 ? &texture : nullptr; }

// Draws with the face that suits the pixels one font unit covers in the window: at the show's
// own size the small face, as always; on a bigger picture the large one, in the same layout.
// A text's colour emoji come from the same face's emoji atlas, made when the first is drawn.
// `pixelsPerShowUnit`: the picture's height in pixels over showHeight.
void drawTextAt(const char* text, int x, int y, const Mat4& projection, float unitScale, float pixelsPerShowUnit,
                float alpha)
{
    const float pixelsPerUnit = pixelsPerShowUnit * unitScale;
    const FontFace& face = fontFaceFor(pixelsPerUnit);
    const bool emoji = textHasEmoji(text);
    if (&face == &largeFontFace() && largeFontAtlas().id != 0 && (!emoji || largeEmojiAtlas().id != 0))
        drawText(text, face, largeFontAtlas(), emoji ? &largeEmojiAtlas() : nullptr, x, y, projection, alpha);
    else
        drawText(text, smallFontFace(), fontTexture, emoji ? madeOrNone(smallEmojiAtlas()) : nullptr, x, y,
                 projection, alpha);
}

// A greeting's text, line by line where the fit rule puts each, in the slot's pen position.
void drawGreetingText(const Mat4& projection, const std::string& text, const Vec2& pen, float pixelsPerShowUnit,
                      float alpha)
{
    for (const PlacedLine& line : placeTextLines(text, pen)) {
        Mat4 placed = projection;
        translate(placed, line.penX, line.baseline, 0.0f);
        scale(placed, line.scale, line.scale, 1.0f);
        drawTextAt(line.text.c_str(), 0, 0, placed, textScale * line.scale, pixelsPerShowUnit, alpha);
    }
}

void drawNumberedText(const Mat4& projection, int number, float pixelsPerShowUnit, float alpha)
{
    const Vec2& pen = textPositions[number];
    if (const Greeting* greeting = showGreeting()) {
        drawGreetingText(projection, greetingText(*greeting, number), pen, pixelsPerShowUnit, alpha);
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

void drawText(const char* text, const FontFace& face, const Texture& font, int x, int y, const Mat4& projection,
              float alpha)
{
    drawText(text, face, font, nullptr, x, y, projection, alpha);
}

void drawText(const char* text, const FontFace& face, const Texture& font, const Texture* emoji, int x, int y,
              const Mat4& projection, float alpha)
{
    std::vector<TexturedVertex> corners;
    layoutText(face, text, x, y, [&corners, emoji](const GlyphQuad& q) {
        if (q.emoji && !emoji)
            return;
        // z tells the text program which atlas a corner reads: 0 the font's, 1 the emoji's.
        const float z = q.emoji ? 1.0f : 0.0f;
        corners.push_back({q.x0, q.y0, z, q.s0, q.t0});
        corners.push_back({q.x1, q.y0, z, q.s1, q.t0});
        corners.push_back({q.x1, q.y1, z, q.s1, q.t1});
        corners.push_back({q.x0, q.y1, z, q.s0, q.t1});
    });
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (emoji)
        emoji->bind(1);
    font.bind(0);
    const float colour[4] = {1.0f, 1.0f, 1.0f, alpha};
    useStreamProgram(textPass, projection, colour);
    DrawStream::drawQuads(corners.data(), static_cast<int>(corners.size() / 4));
    endPassState();
}

void drawTextSequence(float time, float startTime, const FrameLayout& layout)
{
    PassClock::begin(textClock);
    TextSlot slot;
    if (!chooseTextSlot(time - startTime, &slot))
        return;
    usePictureViewport(layout);
    Mat4 projection = orthoMatrix(0.0, showWidth, showHeight, 0.0, -1.0, 1.0);
    scale(projection, textScale, textScale, textScale);
    const float pixelsPerShowUnit = static_cast<float>(layout.pictureHeight) / showHeight;
    drawNumberedText(projection, slot.outgoing, pixelsPerShowUnit, 1.0f - slot.t);
    drawNumberedText(projection, slot.incoming, pixelsPerShowUnit, slot.t);
    checkGl("the text");
}
