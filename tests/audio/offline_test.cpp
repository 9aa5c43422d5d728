// Offline rendering for captures: with no device, the music advances only as far as asked,
// and what is rendered is the decode at the show's volume, with position and levels to match.
#include "audio/music_stream.h"
#include "audio/wav_file.h"

#include "audio_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

using namespace AudioFixture;

TEST(OfflineMusic, RendersTheDecodeAtTheShowsVolumeToTheMillisecond)
{
    TempDir dir;
    // A loud left-only tone for 1 s, then silence.
    const std::string ogg = makeOgg(dir, "tone", rate, 2, tone(rate, 2, 441.0, 1.0, {0.8, 0.0}, 1.0));
    ASSERT_FALSE(ogg.empty());
    const std::vector<int16_t> reference = decode(dir, ogg);
    ASSERT_GE(reference.size(), 2u * rate * 3 / 2);

    useDriver("nonexistent-driver");   // must not matter: no device is opened
    MusicStream::resetSlots();
    ASSERT_TRUE(MusicStream::initOffline());
    ASSERT_TRUE(MusicStream::open(ogg.c_str()));
    MusicStream::play(false);
    MusicStream::setVolumePercent(75);

    std::vector<int16_t> pcm;
    struct Step {
        int positionMs;
        bool loud;
    };
    const Step steps[] = {{0, false}, {1, true}, {16, true}, {500, true}, {999, true}, {1200, false}, {1500, false}};
    float position = -1.0f, left = -1.0f, right = -1.0f;
    for (const Step& step : steps) {
        MusicStream::renderUntil(step.positionMs, &pcm);
        MusicStream::query(&position, &left, &right);
        EXPECT_EQ(position, static_cast<float>(step.positionMs));
        // Samples up to and including the heard instant, rounded up to whole samples.
        EXPECT_EQ(pcm.size(), 2u * ((static_cast<size_t>(step.positionMs) * rate + 999) / 1000));
        EXPECT_EQ(right, 0.0f) << step.positionMs;
        if (step.loud) {
            EXPECT_NEAR(left, 0.8f * 192.0f / 255.0f, 0.03f) << step.positionMs;
        } else if (step.positionMs > 0) {
            EXPECT_EQ(left, 0.0f) << step.positionMs;
        }
    }
    MusicStream::renderUntil(1400, &pcm);   // backwards: nothing more
    EXPECT_EQ(pcm.size(), 2u * (1500u * rate / 1000));

    for (size_t i = 0; i < pcm.size(); ++i) {
        const double expected = reference[i] * 192.0 / 255.0;
        ASSERT_LE(std::abs(pcm[i] - expected), 1.5) << "sample " << i;
    }
    MusicStream::stop();
    MusicStream::closeAll();
}

TEST(WavFile, HeaderDescribesTheSamples)
{
    TempDir dir;
    const std::vector<int16_t> samples = {1, -1, 32767, -32768, 256, 0};
    const std::string path = dir.file("out.wav");
    ASSERT_TRUE(writeWavFile(path.c_str(), samples, 44100, 2));
    const std::vector<int16_t> file = readPcm(path);   // the 44-byte header is 22 samples
    ASSERT_EQ(file.size(), 22 + samples.size());
    EXPECT_EQ(std::vector<int16_t>(file.begin() + 22, file.end()), samples);

    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> header(44);
    in.read(reinterpret_cast<char*>(header.data()), 44);
    auto u32 = [&](int at) { return header[at] | header[at + 1] << 8 | header[at + 2] << 16 | header[at + 3] << 24; };
    EXPECT_EQ(std::string(header.begin(), header.begin() + 4), "RIFF");
    EXPECT_EQ(u32(4), 36u + 12u);
    EXPECT_EQ(u32(24), 44100u);
    EXPECT_EQ(u32(28), 44100u * 4);
    EXPECT_EQ(u32(40), 12u);
    EXPECT_FALSE(writeWavFile(dir.file("missing/out.wav").c_str(), samples, 44100, 2));
}
