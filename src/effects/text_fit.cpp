// Text fit: a line is moved before it is shrunk, and shrunk only as far as the margins demand,
// so a text that fits is drawn exactly where and as large as its slot says.
#include "effects/text_fit.h"

#include <algorithm>

std::vector<LinePlacement> fitTextLines(Vec2 pen, const std::vector<int>& widths)
{
    const float right = textSpaceWidth - textFitMargin;
    const float lastBaseline = pen.y + textLinePitch * static_cast<float>(widths.empty() ? 0 : widths.size() - 1);
    const float lift = std::max(0.0f, lastBaseline - lowestTextBaseline);
    std::vector<LinePlacement> placements;
    for (size_t i = 0; i < widths.size(); ++i) {
        const float width = static_cast<float>(widths[i]);
        LinePlacement line{pen.x, pen.y - lift + textLinePitch * static_cast<float>(i), 1.0f};
        if (line.penX + width > right) {
            line.penX = std::max(textFitMargin, right - width);
            if (width > right - textFitMargin)
                line.scale = (right - textFitMargin) / width;
        }
        placements.push_back(line);
    }
    return placements;
}
