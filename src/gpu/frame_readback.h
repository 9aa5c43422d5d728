// Frame readback: the window's current frame as an RGBA image, rows from the top.
#pragma once

#include "gpu/image_file.h"

// Reads width × height pixels of the current context's read buffer (the back buffer before
// the swap); the image is resized to fit. The frame is made opaque, as it looks on screen: the
// window's alpha channel is never shown.
void readFrame(int width, int height, RgbaImage& image);
