// WebText: the stack's calls, each one passed to web_text.js.
#include "web/web_text.h"

#include "effects/text_stack.h"

#include <cstdint>

extern "C" {
void pageTextMeasure(const char* line, void* out);
int pageTextDraw(const char* line, float pixelsPerUnit, float offsetX, float offsetY, int32_t* out);
void pageTextCopy(unsigned char* to);
}

namespace {

// Always succeeds: the page gives the width and whether the line runs right to left; the two other
// measures stay 0.
bool measure(const std::string& line, StackLineMeasure* out, std::string*)
{
    // pageTextMeasure writes into this memory: a float width, then a 32-bit right-to-left flag.
    struct {
        float width;
        int32_t rightToLeft;
    } measured{};
    pageTextMeasure(line.c_str(), &measured);
    *out = StackLineMeasure{measured.width, 0, 0, measured.rightToLeft != 0};
    return true;
}

bool draw(const std::string& line, float pixelsPerUnit, float offsetX, float offsetY, StackLinePicture* out,
          std::string* error)
{
    // Filled by pageTextDraw as width, height, originX, originY; a zero return is its refusal.
    int32_t size[4] = {};
    if (!pageTextDraw(line.c_str(), pixelsPerUnit, offsetX, offsetY, size)) {
        *error = "the browser cannot draw a line that large";
        return false;
    }
    out->width = size[0];
    out->height = size[1];
    out->originX = size[2];
    out->originY = size[3];
    // Four bytes per pixel before pageTextCopy fills it: a 100 × 20 line takes 8000 bytes.
    out->rgba.resize(static_cast<size_t>(out->width) * static_cast<size_t>(out->height) * 4);
    pageTextCopy(out->rgba.data());
    return true;
}

// A namespace-scope object, so the pointer that use hands over stays valid for the whole run.
const TextStack canvasStack{measure, draw};

}

namespace WebText {

void use() { useTextStack(&canvasStack); }

}
