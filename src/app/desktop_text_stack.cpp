// Desktop text stack: the effects' stack calls, each passed through to line text.
#include "app/desktop_text_stack.h"

#include "effects/text_stack.h"
#include "platform/line_text.h"

#include <cstdlib>

namespace {

// Copies LineText's measure into the stack's own struct; on failure `out` is left as it was and
// `error` carries LineText's reason.
bool measure(const std::string& line, StackLineMeasure* out, std::string* error)
{
    LineText::Measure measured;
    if (!LineText::measure(line, &measured, error))
        return false;
    *out = StackLineMeasure{measured.width, measured.unknownGlyphs, measured.firstUnknown, measured.rightToLeft};
    return true;
}

bool draw(const std::string& line, float pixelsPerUnit, float offsetX, float offsetY, StackLinePicture* out,
          std::string* error)
{
    LineText::Picture picture;
    if (!LineText::draw(line, pixelsPerUnit, offsetX, offsetY, &picture, error))
        return false;
    out->width = picture.width;
    out->height = picture.height;
    out->originX = picture.originX;
    out->originY = picture.originY;
    // The pixel bytes are moved, not copied, since `picture` is local and ends at the return.
    out->rgba = std::move(picture.rgba);
    return true;
}

const TextStack desktopStack{measure, draw};

}

void useDesktopTextStack()
{
    // A function-local static runs its initializer once, so LineText::release is registered with
    // atexit once however often the stack is installed.
    static const bool releasedAtExit = std::atexit(LineText::release) == 0;
    (void)releasedAtExit;
    useTextStack(&desktopStack);
}
