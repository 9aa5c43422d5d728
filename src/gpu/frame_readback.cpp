// Frame readback: GL returns the bottom row first, so readFrame swaps rows in place. The ring
// leaves rows and channel order as the GL keeps them, for a consumer (the video encoder) that
// can take them so.
#include "gpu/frame_readback.h"

#include <algorithm>
#include <cstring>

void readFrame(int width, int height, RgbaImage& image)
{
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    image.width = width;
    image.height = height;
    image.pixels.resize(rowBytes * static_cast<size_t>(height));
    // A pack alignment of 1 stops glReadPixels from padding rows, so the tightly sized buffer
    // above holds exactly width × height × 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // Rows swap pairwise from the ends inward: for height 5 rows 0↔4 and 1↔3 swap and the middle
    // row 2 stays put.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(image.pixels.begin() + static_cast<long>(top * rowBytes),
                         image.pixels.begin() + static_cast<long>((top + 1) * rowBytes),
                         image.pixels.begin() + static_cast<long>(bottom * rowBytes));
    // Byte 3 of every four is alpha; setting it to 255 makes the frame opaque.
    for (size_t alpha = 3; alpha < image.pixels.size(); alpha += 4)
        image.pixels[alpha] = 255;
}

bool FrameReadbackRing::create(int width, int height, int depth)
{
    // destroy releases buffers from any earlier create and zeroes the size, so the size is set
    // only after it.
    destroy();
    frameWidth = width;
    frameHeight = height;
    // The size is already kept here, so a false return leaves buffers empty and push falls back to
    // direct reads.
    if (depth < 2 || !glGenBuffers || !glBindBuffer || !glBufferData || !glMapBuffer || !glUnmapBuffer)
        return false;
    buffers.assign(static_cast<size_t>(depth), 0);
    glGenBuffers(depth, buffers.data());
    for (const GLuint buffer : buffers) {
        glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
        glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(frameBytes()), nullptr, GL_STREAM_READ);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    // On a GL error the size is restored after destroy, again leaving the direct-read fallback.
    if (glGetError() != GL_NO_ERROR) {
        destroy();
        frameWidth = width;
        frameHeight = height;
        return false;
    }
    return true;
}

void FrameReadbackRing::destroy()
{
    if (!buffers.empty())
        glDeleteBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
    buffers.clear();
    frameWidth = frameHeight = 0;
    pushed = handedOut = 0;
}

// A failed map sets mapFailed, and nothing here clears it: push and pop refuse from then on.
bool FrameReadbackRing::copyOut(GLuint buffer, std::vector<unsigned char>& pixels)
{
    pixels.resize(frameBytes());
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
    const void* mapped = glMapBuffer(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY);
    if (mapped) {
        std::memcpy(pixels.data(), mapped, pixels.size());
        glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    } else {
        mapFailed = true;
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return !mapFailed;
}

bool FrameReadbackRing::push(std::vector<unsigned char>& pixels)
{
    if (mapFailed)
        return false;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (buffers.empty()) {
        pixels.resize(frameBytes());
        glReadPixels(0, 0, frameWidth, frameHeight, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        ++pushed;
        ++handedOut;
        return true;
    }
    const size_t depth = buffers.size();
    // Buffers are used by pushed modulo depth: with depth 3, pushes 0 1 2 3 write buffers 0 1 2 0.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffers[static_cast<size_t>(pushed) % depth]);
    glReadPixels(0, 0, frameWidth, frameHeight, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    ++pushed;
    // With depth 3, the first two pushes return false; the third pops frame 0 from buffer 0 before
    // push four writes over it.
    if (pushed - handedOut < static_cast<long>(depth))
        return false;
    return pop(pixels);
}

bool FrameReadbackRing::pop(std::vector<unsigned char>& pixels)
{
    // In the direct-read fallback handedOut always equals pushed, so this returns before dividing
    // by an empty buffer count.
    if (mapFailed || handedOut == pushed)
        return false;
    if (!copyOut(buffers[static_cast<size_t>(handedOut) % buffers.size()], pixels))
        return false;
    ++handedOut;
    return true;
}
