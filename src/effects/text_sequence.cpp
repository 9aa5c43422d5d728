// Text sequence: two texts per slot, the outgoing one fading out as the incoming one fades in.
#include "effects/text_sequence.h"

#include "effects/frame_layout.h"
#include "effects/show_greeting.h"
#include "effects/text_slots.h"
#include "gpu/bitmap_font.h"
#include "gpu/gl_check.h"
#include "gpu/pass_clock.h"
#include "gpu/show_resources.h"

namespace {

constexpr float textScale = 2.0f;   // one text unit is two show units

const char* textNumbered(int number) { return number == titleTextNumber ? titleText : textLines[number - 1]; }

// Draws with the face that suits the pixels one font unit covers in the window: at the show's
// own size the small face, as always; on a bigger picture the large one, in the same layout.
void drawTextAt(const char* text, int x, int y, const Mat4& projection, float unitScale, float alpha)
{
    const float pixelsPerUnit = static_cast<float>(frameLayout().pictureHeight) / showHeight * unitScale;
    const FontFace& face = fontFaceFor(pixelsPerUnit);
    if (&face == &largeFontFace() && largeFontAtlas().id != 0)
        drawText(text, face, largeFontAtlas(), x, y, projection, alpha);
    else
        drawText(text, fontTexture, x, y, projection, alpha);
}

// A greeting's text, line by line where the fit rule puts each, in the slot's pen position.
void drawGreetingText(const Mat4& projection, const std::string& text, const Vec2& pen, float alpha)
{
    for (const PlacedLine& line : placeTextLines(text, pen)) {
        Mat4 placed = projection;
        translate(placed, line.penX, line.baseline, 0.0f);
        scale(placed, line.scale, line.scale, 1.0f);
        drawTextAt(line.text.c_str(), 0, 0, placed, textScale * line.scale, alpha);
    }
}

void drawNumberedText(const Mat4& projection, int number, float alpha)
{
    const Vec2& pen = textPositions[number];
    if (const Greeting* greeting = showGreeting()) {
        drawGreetingText(projection, greetingText(*greeting, number), pen, alpha);
        return;
    }
    drawTextAt(textNumbered(number), static_cast<int>(pen.x), static_cast<int>(pen.y), projection, textScale, alpha);
}

}

void drawTextSequence(float time, float startTime)
{
    PassClock::begin(PassClock::Pass::Text);
    TextSlot slot;
    if (!chooseTextSlot(time - startTime, &slot))
        return;
    usePictureViewport();
    Mat4 projection = orthoMatrix(0.0, showWidth, showHeight, 0.0, -1.0, 1.0);
    scale(projection, textScale, textScale, textScale);
    drawNumberedText(projection, slot.outgoing, 1.0f - slot.t);
    drawNumberedText(projection, slot.incoming, slot.t);
    checkGl("the text");
}
