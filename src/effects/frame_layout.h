// Frame layout: where the show's 4:3 picture lies in a drawable of any size. The passes that
// draw into the window lay everything out in show units (1024 × 768, y downward) and draw
// them into the picture's viewport; what is left of the drawable stays black. Each frame's
// layout is handed down from the loop that draws it; no pass keeps one of its own.
#pragma once

constexpr int showWidth = 1024;   // show units across the picture; pixels at the show's own size
constexpr int showHeight = 768;
// The largest drawable the show draws into, pixels: the 8K of captures and of the page's canvas.
constexpr int maxFrameWidth = 7680, maxFrameHeight = 4320;

struct FrameLayout {
    int width = showWidth;     // the drawable, pixels
    int height = showHeight;
    int x = 0;                 // the picture's viewport, from the drawable's bottom-left corner
    int y = 0;
    int pictureWidth = showWidth;
    int pictureHeight = showHeight;
};

// The largest 4:3 picture that fits width × height pixels, centred (odd leftovers go to the
// right and top). Sizes below 1 count as 1.
FrameLayout fitFrameLayout(int width, int height);

// Sets the GL viewport to the layout's picture.
void usePictureViewport(const FrameLayout& layout);
