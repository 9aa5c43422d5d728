// What is heard: the music itself at the channel's volume, from its first sample, converted to
// the mix's rate and channels, and silence past the end. The volume change and the conversion
// are checked on offline rendering, which mixes as the device callback does but at a pace no
// scheduler can disturb. The RealTime cases play on a device (SDL's dummy and disk drivers):
// the clock follows the frames handed to it, and the device gets the music with no underrun.
// They wait for the position they need, however slowly the device gets there.
#include "audio/audio_fixture.h"
#include "audio/music_stream.h"
#include "audio/sound_layer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace {

using namespace AudioFixture;

// Rounds as the device's 16-bit output does.
int scaled(int sample, int volume)
{
    return static_cast<int>(std::lrint(sample * volume / 255.0));
}

float positionMs()
{
    float position = 0.0f, left = 0.0f, right = 0.0f;
    MusicStream::query(&position, &left, &right);
    return position;
}

// The device ran paused (writing silence) between init and play, in whole buffers.
size_t musicStart(const std::vector<int16_t>& captured)
{
    size_t i = 0;
    while (i < captured.size() && captured[i] == 0)
        ++i;
    return i / 2;
}

// Plays the file at the show's volume through the disk driver until the position reaches
// untilMs, runs `whilePlaying`, stops, and returns what the device was given.
template <typename Check>
std::vector<int16_t> playCaptured(const TempDir& dir, const std::string& ogg, float untilMs, Check whilePlaying)
{
    const std::string capture = dir.file("captured.raw");
    useDriver("disk", capture);
    MusicStream::resetSlots();
    EXPECT_TRUE(MusicStream::init());
    EXPECT_TRUE(MusicStream::open(ogg.c_str()));
    // Held, the device mixes no buffer between play and the volume change, however late the
    // change comes.
    SoundLayer::holdCallbacks(true);
    MusicStream::play(false);
    MusicStream::setVolumePercent(75);
    SoundLayer::holdCallbacks(false);
    EXPECT_TRUE(waitFor([untilMs] { return positionMs() >= untilMs; })) << "stuck at " << positionMs() << " ms";
    whilePlaying();
    MusicStream::stop();
    MusicStream::closeAll();
    return readPcm(capture);
}

TEST(Playback, CapturedOutputIsTheDecodedMusicAtVolume16Then192)
{
    TempDir dir;
    // Different tones per side, both starting at their peak so the first frame is not silent.
    std::vector<int16_t> samples = tone(rate, 2, 440.0, 1.5, {0.7, 0.5});
    const std::vector<int16_t> rightTone = tone(rate, 2, 1250.0, 1.5, {0.0, 0.4});
    for (size_t i = 1; i < samples.size(); i += 2)
        samples[i] = static_cast<int16_t>(samples[i] + rightTone[i]);
    const std::string ogg = makeOgg(dir, "music", rate, 2, samples);
    ASSERT_FALSE(ogg.empty());
    const std::vector<int16_t> decoded = decode(dir, ogg);
    ASSERT_EQ(decoded.size(), samples.size());

    // Rendered offline, as the device callback mixes: the volume changes exactly once 150 ms
    // have been heard, whatever the machine's load.
    MusicStream::resetSlots();
    ASSERT_TRUE(MusicStream::initOffline());
    ASSERT_TRUE(MusicStream::open(ogg.c_str()));
    MusicStream::play(false);
    std::vector<int16_t> captured;
    MusicStream::renderUntil(150, &captured);
    EXPECT_EQ(MusicStream::setVolumePercent(75), 1);
    MusicStream::renderUntil(700, &captured);
    MusicStream::stop();
    MusicStream::closeAll();

    const size_t frames = captured.size() / 2;
    ASSERT_EQ(frames, static_cast<size_t>(700 * rate / 1000));

    // The first frame where volume 16 no longer explains the output is where 192 began.
    size_t change = 0;
    while (change < frames) {
        const size_t i = 2 * change;
        if (std::abs(captured[i] - scaled(decoded[i], 16)) > 1
            || std::abs(captured[i + 1] - scaled(decoded[i + 1], 16)) > 1)
            break;
        ++change;
    }
    // Not before 150 ms had been heard, and no later: the first frame mixed after the change.
    // (Where both volumes round a sample alike, the change may show a few frames late.)
    const size_t changedAt = 150 * rate / 1000;
    EXPECT_GE(change, changedAt);
    EXPECT_LT(change, changedAt + 16);
    size_t mismatches = 0;
    for (size_t i = 2 * change; i < 2 * frames; ++i)
        if (std::abs(captured[i] - scaled(decoded[i], 192)) > 1)
            ++mismatches;
    EXPECT_EQ(mismatches, 0u);
}

}

namespace {

TEST(RealTimePlayback, PositionStartsAtZeroAndStaysWithinOneBufferOfFramesConsumed)
{
    TempDir dir;
    const std::string ogg = makeOgg(dir, "music", rate, 2, tone(rate, 2, 330.0, 2.0, {0.5, 0.5}));
    ASSERT_FALSE(ogg.empty());
    useDriver("dummy");
    MusicStream::resetSlots();
    ASSERT_TRUE(MusicStream::init());
    ASSERT_TRUE(MusicStream::open(ogg.c_str()));
    const auto playStart = std::chrono::steady_clock::now();
    MusicStream::play(false);

    // No more than the time since play started (the dummy device runs at most ~1 % fast).
    float position = -1.0f, left = 0.0f, right = 0.0f;
    MusicStream::query(&position, &left, &right);
    const std::chrono::duration<double, std::milli> sincePlay =
        std::chrono::steady_clock::now() - playStart;
    EXPECT_GE(position, 0.0f);
    EXPECT_LE(position, sincePlay.count() * 1.01 + 1.0);

    const double framesPerMs = rate / 1000.0;
    const double bufferFrames = 1024.0;
    float previous = 0.0f;
    const auto deadline = std::chrono::steady_clock::now() + deviceDeadline;
    while (previous < 1200.0f && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Held, no callback is half done (its frames counted, its clock not yet published)
        // while the count and the position are read.
        SoundLayer::holdCallbacks(true);
        const double consumed = static_cast<double>(SoundLayer::stats().framesMixed);
        MusicStream::query(&position, &left, &right);
        SoundLayer::holdCallbacks(false);
        ASSERT_GE(position, previous);
        ASSERT_EQ(position, std::floor(position));
        // Whole milliseconds: the heard frame lies in [position, position + 1) ms.
        ASSERT_LE(position * framesPerMs, consumed);
        ASSERT_GE((position + 1.0) * framesPerMs, consumed - bufferFrames);
        previous = position;
    }
    EXPECT_GE(previous, 1200.0f);
    MusicStream::stop();
    MusicStream::closeAll();
}

TEST(RealTimePlayback, PositionAndSilenceContinuePastTheEnd)
{
    TempDir dir;
    const std::string ogg = makeOgg(dir, "short", rate, 2, tone(rate, 2, 440.0, 0.4, {0.6, 0.6}));
    ASSERT_FALSE(ogg.empty());
    const std::vector<int16_t> decoded = decode(dir, ogg);
    const size_t musicFrames = decoded.size() / 2;

    const std::vector<int16_t> captured = playCaptured(dir, ogg, 1000.0f, [] {
        // Past the end the channel still plays, silently.
        float left = -1.0f, right = -1.0f;
        EXPECT_TRUE(SoundLayer::channelLevels(0, &left, &right));
        EXPECT_EQ(left, 0.0f);
        EXPECT_EQ(right, 0.0f);
        EXPECT_EQ(SoundLayer::stats().underruns, 0u);
    });
    const size_t start = musicStart(captured);
    ASSERT_GT(captured.size() / 2, start + static_cast<size_t>(rate));
    size_t mismatches = 0;
    for (size_t i = 0; i < 2 * musicFrames; ++i)
        if (std::abs(captured[2 * start + i] - scaled(decoded[i], 192)) > 1)
            ++mismatches;
    EXPECT_EQ(mismatches, 0u);
    size_t nonzeroAfterEnd = 0;
    for (size_t i = 2 * (start + musicFrames); i < captured.size(); ++i)
        if (captured[i] != 0)
            ++nonzeroAfterEnd;
    EXPECT_EQ(nonzeroAfterEnd, 0u);
}

TEST(Playback, MonoFileAtHalfRateIsConvertedToStereoAtTheMixRate)
{
    TempDir dir;
    const int halfRate = rate / 2;
    const double hz = 441.0;
    const std::string ogg = makeOgg(dir, "mono", halfRate, 1, tone(halfRate, 1, hz, 1.0, {0.5}));
    ASSERT_FALSE(ogg.empty());
    MusicStream::resetSlots();
    ASSERT_TRUE(MusicStream::initOffline());
    ASSERT_TRUE(MusicStream::open(ogg.c_str()));
    MusicStream::play(false);
    MusicStream::setVolumePercent(75);
    std::vector<int16_t> captured;
    MusicStream::renderUntil(700, &captured);
    MusicStream::stop();
    MusicStream::closeAll();

    // Past the encoder's first block, half a second of output frames.
    const size_t first = 4096;
    const size_t span = static_cast<size_t>(rate / 2);
    ASSERT_GE(captured.size() / 2, first + span);
    int crossings = 0, peak = 0;
    size_t sidesDiffer = 0;
    for (size_t f = first; f < first + span; ++f) {
        const int16_t left = captured[2 * f], right = captured[2 * f + 1];
        if (left != right)
            ++sidesDiffer;
        if ((left < 0) != (captured[2 * f - 2] < 0))
            ++crossings;
        peak = std::max(peak, std::abs(static_cast<int>(left)));
    }
    EXPECT_EQ(sidesDiffer, 0u);
    // Two crossings per period: at the wrong rate the tone would be an octave off.
    EXPECT_NEAR(crossings, 2.0 * hz * 0.5, 4.0);
    EXPECT_NEAR(peak, 0.5 * 32767.0 * 192.0 / 255.0, 0.05 * 32767.0 * 0.5);
}

}
