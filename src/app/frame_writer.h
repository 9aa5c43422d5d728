// FrameWriter: hands captured frames to the encoder on a thread of its own. The encoder's pipe
// blocks whenever the encoder is busy; with the writes on their own thread, drawing the next
// frames goes on meanwhile. At most `slots` frames wait; a full queue makes the caller wait.
#pragma once

#include "platform/process.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class FrameWriter {
public:
    FrameWriter(ChildProcess& encoder, size_t slots);
    ~FrameWriter() { finish(); }
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;

    // Queues the frame, taking its bytes: `pixels` comes back holding a spare buffer. False
    // once a write has failed (the encoder stopped reading).
    bool write(std::vector<unsigned char>& pixels);
    // Waits until every queued frame is written and stops the thread; false when a write failed.
    bool finish();

private:
    void run();

    ChildProcess& encoder;
    const size_t slots;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::vector<unsigned char>> queued;   // oldest first
    std::vector<std::vector<unsigned char>> spare;   // written buffers, to be reused
    bool closing = false;
    bool failed = false;
    std::thread thread;   // last: starts once the members above exist
};
