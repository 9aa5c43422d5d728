// Frame writer: frames reach the encoder whole and in order from the writer's thread, and an
// encoder that stops reading is reported instead of blocking the frame loop.
#include "app/frame_writer.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

TEST(FrameWriter, FramesArriveWholeAndInOrder)
{
    const ScratchFolder folder("pellum-frames");
    ASSERT_FALSE(folder.path.empty());
    const std::string path = folder.path + "/frames";
    ChildProcess encoder;
    // The encoder is a shell that copies its standard input into the file, so afterwards the file
    // holds exactly the bytes the writer delivered, in delivery order.
    ASSERT_TRUE(encoder.start({"sh", "-c", "cat > '" + path + "'"}));
    constexpr int frames = 7;
    constexpr size_t frameBytes = 300000;   // larger than a pipe's buffer
    {
        // The writer lives only in this block, so it is destroyed before encoder.finish() waits
        // for the child to exit.
        FrameWriter writer(encoder, 2);
        std::vector<unsigned char> pixels;
        for (int i = 0; i < frames; ++i) {
            // Frame i is filled with byte i + 1, so a repeated or reordered part of a frame
            // changes the per-frame counts checked below.
            pixels.assign(frameBytes, static_cast<unsigned char>(i + 1));
            ASSERT_TRUE(writer.write(pixels));
            EXPECT_TRUE(pixels.empty() || pixels.size() == frameBytes) << "a spare buffer or none comes back";
        }
        EXPECT_TRUE(writer.finish());
    }
    ASSERT_EQ(encoder.finish(), 0);
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(written.size(), frames * frameBytes);
    for (int i = 0; i < frames; ++i) {
        const auto first = written.begin() + static_cast<long>(i * frameBytes);
        EXPECT_EQ(std::count(first, first + static_cast<long>(frameBytes), static_cast<unsigned char>(i + 1)),
                  static_cast<long>(frameBytes))
            << "frame " << i;
    }
}

TEST(FrameWriter, AnEncoderThatStopsReadingIsReported)
{
    ChildProcess encoder;
    // true exits without reading anything, so the frames written to it are never consumed.
    ASSERT_TRUE(encoder.start({"true"}));
    FrameWriter writer(encoder, 1);
    std::vector<unsigned char> pixels;
    bool accepted = true;
    // The loop stops at the first refused write; the check below accepts the failure showing up
    // either there or in finish().
    for (int i = 0; i < 50 && accepted; ++i) {
        pixels.assign(100000, 1);
        accepted = writer.write(pixels);
    }
    EXPECT_FALSE(accepted && writer.finish()) << "the failed writes went unnoticed";
    // A second finish() must go on reporting the failure.
    EXPECT_FALSE(writer.finish());
}
