// Frame readback: the window's current frame as an RGBA image, rows from the top; and a ring
// of pixel-buffer objects that reads frames back without waiting for each one.
#pragma once

#include "gpu/image_file.h"

#include "gpu/gl_api.h"

#include <vector>

// Reads width × height pixels of the current context's read buffer (the back buffer before
// the swap); the image is resized to fit. The frame is made opaque, as it looks on screen: the
// window's alpha channel is never shown.
void readFrame(int width, int height, RgbaImage& image);

// Asynchronous readback for a stream of frames: each push starts copying the current frame into
// a pixel-buffer object and hands back the frame pushed `depth − 1` calls earlier, which the GL
// has had time to finish. Frames come as BGRA rows from the bottom up, the window's own layout
// (no swizzle or flip on the CPU); alpha is whatever the window holds. Without pixel-buffer
// objects every push reads its own frame at once.
class FrameReadbackRing {
public:
    FrameReadbackRing() = default;
    ~FrameReadbackRing() { destroy(); }
    FrameReadbackRing(const FrameReadbackRing&) = delete;
    FrameReadbackRing& operator=(const FrameReadbackRing&) = delete;

    // Needs a current context; false when the buffers cannot be made (push then reads at once).
    bool create(int width, int height, int depth);
    void destroy();
    // Starts reading the current frame; true with an earlier (or, without buffers, this) frame
    // in `pixels`, width × height × 4 bytes.
    bool push(std::vector<unsigned char>& pixels);
    // After the last push: true with the oldest frame still in flight, false when none is left.
    bool pop(std::vector<unsigned char>& pixels);
    // True once the GL refused to map a finished frame: push and pop then hand out nothing, so
    // no stale frame can stand in for the lost one.
    bool failed() const { return mapFailed; }
    size_t frameBytes() const { return static_cast<size_t>(frameWidth) * frameHeight * 4; }

private:
    bool copyOut(GLuint buffer, std::vector<unsigned char>& pixels);

    std::vector<GLuint> buffers;   // pixel-pack buffers, used in turn
    int frameWidth = 0;            // pixels
    int frameHeight = 0;           // pixels
    long pushed = 0;               // frames started
    long handedOut = 0;            // frames returned
    bool mapFailed = false;
};
