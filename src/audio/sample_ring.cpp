// SampleRing: the producer publishes frames with a release store of the write counter and the
// consumer hands slots back with a release store of the read counter; each side reads the
// other's counter with acquire, so the samples themselves need no lock.
#include "audio/sample_ring.h"

#include <algorithm>

void SampleRing::create(uint32_t frames)
{
    // Any earlier buffer is released first, so create can be called again to resize the ring.
    destroy();
    uint32_t size = 1;
    // A power of two lets a count wrap with a mask; e.g. 1000 frames give 1024, and 0 frames give
    // 1.
    while (size < frames)
        size <<= 1;
    // The trailing () zero-fills the buffer, so the ring starts out as silence.
    samples.reset(new float[size * frameFloats]());
    capacityFrames = size;
    reset();
}

void SampleRing::destroy()
{
    samples.reset();
    capacityFrames = 0;
    reset();
}

void SampleRing::reset()
{
    writeCount.store(0, std::memory_order_relaxed);
    readCount.store(0, std::memory_order_relaxed);
}

uint32_t SampleRing::freeFrames() const
{
    const uint64_t written = writeCount.load(std::memory_order_relaxed);
    const uint64_t read = readCount.load(std::memory_order_acquire);
    // The counters only grow, so written − read is the frames in use; the acquire load sees the
    // slots the consumer handed back.
    return capacityFrames - static_cast<uint32_t>(written - read);
}

float* SampleRing::writeRegion(uint32_t* frames)
{
    *frames = 0;
    if (capacityFrames == 0)
        return nullptr;
    // The mask turns the count into a slot index; the region stops at the buffer's end, so a
    // wrapping span takes two calls.
    const uint32_t start = static_cast<uint32_t>(writeCount.load(std::memory_order_relaxed))
                           & (capacityFrames - 1);
    *frames = std::min(freeFrames(), capacityFrames - start);
    return samples.get() + static_cast<size_t>(start) * frameFloats;
}

void SampleRing::commit(uint32_t frames)
{
    const uint64_t written = writeCount.load(std::memory_order_relaxed);
    // The release store publishes the samples written before it to a consumer that loads the
    // counter with acquire.
    writeCount.store(written + frames, std::memory_order_release);
}

uint32_t SampleRing::readyFrames() const
{
    const uint64_t read = readCount.load(std::memory_order_relaxed);
    const uint64_t written = writeCount.load(std::memory_order_acquire);
    // The acquire load makes the committed samples visible before the consumer reads them.
    return static_cast<uint32_t>(written - read);
}

const float* SampleRing::readRegion(uint32_t* frames) const
{
    *frames = 0;
    if (capacityFrames == 0)
        return nullptr;
    const uint32_t start = static_cast<uint32_t>(readCount.load(std::memory_order_relaxed))
                           & (capacityFrames - 1);
    *frames = std::min(readyFrames(), capacityFrames - start);
    return samples.get() + static_cast<size_t>(start) * frameFloats;
}

void SampleRing::consume(uint32_t frames)
{
    const uint64_t read = readCount.load(std::memory_order_relaxed);
    // The release store hands the slots back only after their samples have been read.
    readCount.store(read + frames, std::memory_order_release);
}
