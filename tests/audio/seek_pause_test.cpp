// Pause and seek on the music, offline to the sample: the position lands exactly where asked
// and what follows is the music from there; while paused the position holds and the levels
// read 0 however long the mix goes on, and playing goes on from the held position.
#include "audio/audio_fixture.h"
#include "audio/music_stream.h"
#include "audio/sound_layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace AudioFixture;

// A rising sweep, left and right apart: no two stretches of it alike, so a seek that lands a
// sample off shows in every sample after it.
std::vector<int16_t> sweep(double seconds)
{
    const int frames = static_cast<int>(seconds * rate);
    std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
    const double pi = 3.14159265358979;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double phase = 2.0 * pi * (150.0 * t + 300.0 * t * t);
        samples[2 * i] = static_cast<int16_t>(std::lrint(12000.0 * std::sin(phase)));
        samples[2 * i + 1] = static_cast<int16_t>(std::lrint(9000.0 * std::sin(1.5 * phase + 0.5)));
    }
    return samples;
}

struct Heard {
    float positionMs, left, right;
};

Heard query()
{
    Heard heard{};
    MusicStream::query(&heard.positionMs, &heard.left, &heard.right);
    return heard;
}

int64_t frameAt(int positionMs)
{
    return (static_cast<int64_t>(positionMs) * rate + 999) / 1000;
}

}

TEST(SeekAndPause, OfflineSeekPlaysTheMusicFromThereToTheSample)
{
    TempDir dir;
    const std::string ogg = makeOgg(dir, "sweep", rate, 2, sweep(3.0));
    ASSERT_FALSE(ogg.empty());
    const std::vector<int16_t> reference = decode(dir, ogg);
    ASSERT_GE(reference.size(), 2u * rate * 3 - 2);

    MusicStream::resetSlots();
    ASSERT_TRUE(MusicStream::initOffline());
    ASSERT_TRUE(MusicStream::open(ogg.c_str()));
    MusicStream::playFrom(0);
    MusicStream::setVolumePercent(75);
    std::vector<int16_t> ignored;
    MusicStream::renderUntil(1500, &ignored);

    // Forward, back, to a millisecond that is no whole sample, to 0, and past the end.
    const int targets[] = {2100, 250, 1234, 0, 2999, 4000};
    for (const int target : targets) {
        MusicStream::seek(target);
        EXPECT_EQ(query().positionMs, static_cast<float>(target)) << "at once after the seek to " << target;
        std::vector<int16_t> pcm;
        MusicStream::renderUntil(target + 300, &pcm);
        EXPECT_EQ(query().positionMs, static_cast<float>(target + 300));
        ASSERT_EQ(pcm.size(), 2u * static_cast<size_t>(frameAt(target + 300) - frameAt(target)));
        const size_t first = 2u * static_cast<size_t>(frameAt(target));
        for (size_t i = 0; i < pcm.size(); ++i) {
            const double expected = first + i < reference.size() ? reference[first + i] * 192.0 / 255.0 : 0.0;
            ASSERT_LE(std::abs(pcm[i] - expected), 1.5) << "seek to " << target << ", sample " << i;
        }
    }
    MusicStream::stop();
    MusicStream::closeAll();
}

TEST(SeekAndPause, PausedPositionHoldsWithLevelsAtZeroAndResumesFromIt)
{
    TempDir dir;
    const std::string ogg = makeOgg(dir, "sweep", rate, 2, sweep(4.0));
    ASSERT_FALSE(ogg.empty());
    const std::vector<int16_t> reference = decode(dir, ogg);
    ASSERT_GE(reference.size(), 2u * rate * 4 - 2);
    // What is heard from fromMs on is the music from there at volume 192, to the sample.
    auto expectMusicFrom = [&reference](int fromMs, const std::vector<int16_t>& pcm) {
        const size_t first = 2u * static_cast<size_t>(frameAt(fromMs));
        ASSERT_FALSE(pcm.empty());
        for (size_t i = 0; i < pcm.size(); ++i)
            ASSERT_LE(std::abs(pcm[i] - reference[first + i] * 192.0 / 255.0), 1.5) << "from " << fromMs << ", sample " << i;
    };

    MusicStream::resetSlots();
    ASSERT_TRUE(MusicStream::initOffline());
    ASSERT_TRUE(MusicStream::open(ogg.c_str()));
    MusicStream::playFrom(0);
    MusicStream::setVolumePercent(75);
    std::vector<int16_t> pcm;
    MusicStream::renderUntil(1500, &pcm);
    ASSERT_GT(query().left, 0.0f);

    MusicStream::setPaused(true);
    EXPECT_TRUE(MusicStream::isPaused());
    const Heard held = query();
    EXPECT_EQ(held.positionMs, 1500.0f);
    EXPECT_EQ(held.left, 0.0f);
    EXPECT_EQ(held.right, 0.0f);
    // The mix goes on while paused, as a device goes on calling back: silence, and the
    // position does not move.
    const uint64_t callbacks = SoundLayer::stats().callbacks;
    pcm.clear();
    MusicStream::renderUntil(2500, &pcm);
    EXPECT_GE(SoundLayer::stats().callbacks, callbacks + 20);
    ASSERT_FALSE(pcm.empty());
    EXPECT_EQ(*std::max_element(pcm.begin(), pcm.end()), 0);
    EXPECT_EQ(*std::min_element(pcm.begin(), pcm.end()), 0);
    EXPECT_EQ(query().positionMs, held.positionMs);
    EXPECT_EQ(query().left, 0.0f);

    // A seek while paused moves the held position and stays paused.
    MusicStream::seek(2000);
    EXPECT_TRUE(MusicStream::isPaused());
    EXPECT_EQ(query().positionMs, 2000.0f);
    MusicStream::seek(static_cast<int>(held.positionMs));

    MusicStream::setPaused(false);
    EXPECT_FALSE(MusicStream::isPaused());
    EXPECT_EQ(query().positionMs, held.positionMs) << "resumed where it was paused";
    pcm.clear();
    MusicStream::renderUntil(1800, &pcm);
    expectMusicFrom(1500, pcm);
    EXPECT_EQ(query().positionMs, 1800.0f);
    EXPECT_GT(query().left, 0.0f);

    // Playing, a seek reads the new position at once and plays on from it.
    MusicStream::seek(3000);
    EXPECT_EQ(query().positionMs, 3000.0f);
    pcm.clear();
    MusicStream::renderUntil(3300, &pcm);
    expectMusicFrom(3000, pcm);
    EXPECT_EQ(query().positionMs, 3300.0f);
    MusicStream::stop();
    MusicStream::closeAll();
}
