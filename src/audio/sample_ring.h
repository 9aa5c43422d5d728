// SampleRing: a single-producer, single-consumer ring of stereo float frames between the
// decoder and the device callback. Neither side waits: the producer fills what is free, the
// consumer takes what is ready. Frame counters only grow, so free and ready are differences.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

class SampleRing {
public:
    static constexpr int frameFloats = 2;

    SampleRing() = default;
    SampleRing(const SampleRing&) = delete;
    SampleRing& operator=(const SampleRing&) = delete;

    // capacityFrames is rounded up to a power of two.
    void create(uint32_t capacityFrames);
    void destroy();
    // Empties the ring; only while neither side is using it.
    void reset();
    uint32_t capacity() const { return capacityFrames; }

    // Producer side.
    uint32_t freeFrames() const;
    // The next contiguous free region; *frames receives its length.
    float* writeRegion(uint32_t* frames);
    void commit(uint32_t frames);

    // Consumer side.
    uint32_t readyFrames() const;
    const float* readRegion(uint32_t* frames) const;
    void consume(uint32_t frames);

private:
    std::unique_ptr<float[]> samples;
    uint32_t capacityFrames = 0;
    std::atomic<uint64_t> writeCount{0};
    std::atomic<uint64_t> readCount{0};
};
