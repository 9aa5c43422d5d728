// Stack lines: one texture per stack line, keyed by its text and line, for the picture size and
// greeting they were made for. A line lands on whole pixels: it is drawn with its pen point's
// fraction of a pixel, so its texels fall on the picture's pixels one to one.
#include "effects/stack_lines.h"

#include "effects/frame_layout.h"
#include "effects/greeting.h"
#include "effects/show_greeting.h"
#include "effects/text_sequence.h"
#include "effects/text_stack.h"

#include <cmath>
#include <vector>

namespace {

constexpr float textScale = 2.0f;   // show units per text unit
constexpr int textCount = 1 + greetingSlotCount;

struct Entry {
    int number;
    int line;
    std::unique_ptr<StackLineTexture> made;   // null when the stack could not draw it
};

struct State {
    std::vector<Entry> entries;
    int greetingVersion = -1;
    int pictureWidth = 0;
    int pictureHeight = 0;
    int madeLate = 0;
} state;

// The line drawn and uploaded for the picture; null when the stack fails.
std::unique_ptr<StackLineTexture> makeLine(const PlacedLine& line, const FrameLayout& layout)
{
    const TextStack* stack = textStack();
    if (!stack)
        return nullptr;
    const float pixelsPerShowX = static_cast<float>(layout.pictureWidth) / showWidth;
    const float pixelsPerShowY = static_cast<float>(layout.pictureHeight) / showHeight;
    const float penX = line.penX * textScale * pixelsPerShowX;   // picture pixels from its top-left
    const float penY = line.baseline * textScale * pixelsPerShowY;
    const float wholeX = std::floor(penX), wholeY = std::floor(penY);
    StackLinePicture picture;
    std::string why;
    if (!stack->draw(line.text, textScale * line.scale * pixelsPerShowY, penX - wholeX, penY - wholeY, &picture, &why))
        return nullptr;
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (picture.width > largest || picture.height > largest)
        return nullptr;
    auto made = std::make_unique<StackLineTexture>();
    made->texture.createColour(picture.width, picture.height, picture.rgba.data());
    made->left = (wholeX - static_cast<float>(picture.originX)) / pixelsPerShowX;
    made->top = (wholeY - static_cast<float>(picture.originY)) / pixelsPerShowY;
    made->right = made->left + static_cast<float>(picture.width) / pixelsPerShowX;
    made->bottom = made->top + static_cast<float>(picture.height) / pixelsPerShowY;
    return made;
}

bool current(const FrameLayout& layout)
{
    return state.greetingVersion == showGreetingVersion() && state.pictureWidth == layout.pictureWidth &&
           state.pictureHeight == layout.pictureHeight;
}

void makeAll(const FrameLayout& layout)
{
    releaseStackLines();
    state.greetingVersion = showGreetingVersion();
    state.pictureWidth = layout.pictureWidth;
    state.pictureHeight = layout.pictureHeight;
    const Greeting* greeting = showGreeting();
    if (!greeting)
        return;
    for (int number = 0; number < textCount; ++number) {
        const std::vector<PlacedLine> lines = placeTextLines(greetingText(*greeting, number), textPositions[number]);
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].stack)
                state.entries.push_back(Entry{number, static_cast<int>(i), makeLine(lines[i], layout)});
    }
}

}

void prepareStackLines(const FrameLayout& layout)
{
    if (!current(layout))
        makeAll(layout);
}

const StackLineTexture* stackLineTexture(int number, int line, const FrameLayout& layout)
{
    if (!current(layout)) {
        ++state.madeLate;
        makeAll(layout);
    }
    for (const Entry& entry : state.entries)
        if (entry.number == number && entry.line == line)
            return entry.made.get();
    return nullptr;
}

int stackLinesMadeLate() { return state.madeLate; }

void releaseStackLines()
{
    state.entries.clear();
    state.greetingVersion = -1;
    state.pictureWidth = 0;
    state.pictureHeight = 0;
}
