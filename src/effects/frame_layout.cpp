// Frame layout: the picture's size follows the drawable's limiting side; rounding keeps it
// exactly 4:3 wherever the drawable allows, and never larger than the drawable.
#include "effects/frame_layout.h"

#include "gpu/gl_api.h"

#include <algorithm>

FrameLayout fitFrameLayout(int width, int height)
{
    FrameLayout layout;
    layout.width = std::max(1, width);
    layout.height = std::max(1, height);
    // 64-bit products: 4:3 compared without division.
    const long long across = static_cast<long long>(layout.width) * showHeight;
    const long long down = static_cast<long long>(layout.height) * showWidth;
    if (across <= down) {
        layout.pictureWidth = layout.width;
        layout.pictureHeight = static_cast<int>((static_cast<long long>(layout.width) * 3 + 2) / 4);
    } else {
        layout.pictureHeight = layout.height;
        layout.pictureWidth = static_cast<int>((static_cast<long long>(layout.height) * 4 + 1) / 3);
    }
    layout.pictureWidth = std::clamp(layout.pictureWidth, 1, layout.width);
    layout.pictureHeight = std::clamp(layout.pictureHeight, 1, layout.height);
    layout.x = (layout.width - layout.pictureWidth) / 2;
    layout.y = (layout.height - layout.pictureHeight) / 2;
    return layout;
}

void usePictureViewport(const FrameLayout& layout)
{
    glViewport(layout.x, layout.y, layout.pictureWidth, layout.pictureHeight);
}
