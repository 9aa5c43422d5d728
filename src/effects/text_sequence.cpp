// Text sequence: two texts per slot, the outgoing one fading out as the incoming one fades in.
#include "effects/text_sequence.h"

#include "effects/projection.h"
#include "effects/show_constants.h"
#include "effects/show_greeting.h"
#include "effects/text_slots.h"
#include "gpu/bitmap_font.h"
#include "gpu/gl_check.h"
#include "gpu/pass_clock.h"
#include "gpu/show_resources.h"

#include <GL/glew.h>

namespace {

constexpr float textScale = 2.0f;   // one text unit is two window pixels

const char* textNumbered(int number) { return number == titleTextNumber ? titleText : textLines[number - 1]; }

// A greeting's text, line by line where the fit rule puts each, in the slot's pen position.
void drawGreetingText(const std::string& text, const Vec2& pen)
{
    for (const PlacedLine& line : placeTextLines(text, pen)) {
        glPushMatrix();
        glTranslatef(line.penX, line.baseline, 0.0f);
        glScalef(line.scale, line.scale, 1.0f);
        drawText(line.text.c_str(), fontTexture, 0, 0);
        glPopMatrix();
    }
}

void drawNumberedText(int number, float alpha)
{
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    const Vec2& pen = textPositions[number];
    if (const Greeting* greeting = showGreeting()) {
        drawGreetingText(greetingText(*greeting, number), pen);
        return;
    }
    drawText(textNumbered(number), fontTexture, static_cast<int>(pen.x), static_cast<int>(pen.y));
}

}

void drawTextSequence(float time, float startTime)
{
    PassClock::begin(PassClock::Pass::Text);
    glViewport(0, 0, windowWidth, windowHeight);
    setOrtho(0, windowHeight, windowWidth, 0);
    glScalef(textScale, textScale, textScale);

    TextSlot slot;
    if (chooseTextSlot(time - startTime, &slot)) {
        drawNumberedText(slot.outgoing, 1.0f - slot.t);
        drawNumberedText(slot.incoming, slot.t);
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    checkGl("the text");
}
