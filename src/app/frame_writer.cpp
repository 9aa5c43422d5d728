// FrameWriter: one producer (the frame loop), one consumer (the thread); buffers travel between
// the queue and the spare list, so no frame-sized allocation happens after the first few.
#include "app/frame_writer.h"

FrameWriter::FrameWriter(ChildProcess& encoder, size_t slots)
    : encoder(encoder), slots(slots > 0 ? slots : 1), thread([this] { run(); })
{
}

bool FrameWriter::write(std::vector<unsigned char>& pixels)
{
    std::unique_lock<std::mutex> lock(mutex);
    // Blocks while the queue is full; a failed write also wakes it, so the caller is not held
    // behind an encoder that stopped reading.
    changed.wait(lock, [this] { return queued.size() < slots || failed; });
    if (failed || closing)
        return false;
    queued.push_back(std::move(pixels));
    // The moved-from vector is cleared so it is empty when no spare exists yet, as with the first
    // frames.
    pixels.clear();
    if (!spare.empty()) {
        pixels = std::move(spare.back());
        spare.pop_back();
    }
    changed.notify_all();
    return true;
}

bool FrameWriter::finish()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        closing = true;
    }
    changed.notify_all();
    if (thread.joinable())
        thread.join();
    std::lock_guard<std::mutex> lock(mutex);
    return !failed;
}

void FrameWriter::run()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return !queued.empty() || closing; });
        // An empty queue after the wait means `closing` is set, so every queued frame is written
        // before the thread returns.
        if (queued.empty())
            return;
        std::vector<unsigned char> frame = std::move(queued.front());
        queued.pop_front();
        // The lock is released during the encoder write so write() can queue more frames
        // meanwhile.
        lock.unlock();
        // After a failure the remaining frames are dropped unwritten, but their buffers still go
        // back to the spare list.
        const bool written = failed ? false : encoder.write(frame.data(), frame.size());
        lock.lock();
        failed = failed || !written;
        spare.push_back(std::move(frame));
        changed.notify_all();
    }
}
