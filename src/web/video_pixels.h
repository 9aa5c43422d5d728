// VideoPixels: a frame as the GL reads it back (RGBA, bottom row first) turned into the pixels a
// video holds: YUV 4:2:0 (I420: the Y plane, then U and V at half width and height, top row
// first), BT.709 with limited range, as the file says. Done here rather than by the browser, whose
// conversions differ (one writes BT.601 under a BT.709 label).
#pragma once

namespace VideoPixels {

// Bytes of an I420 frame of width × height (both even).
int i420Size(int width, int height);
// Converts `rgba` (width × height, both even) into `i420` (i420Size bytes). Each chroma sample
// is that of the mean of its 2 × 2 pixels; alpha is ignored.
void rgbaToI420(const unsigned char* rgba, int width, int height, unsigned char* i420);

}
