// MusicStream's calling contract: the version gate, start-up without a device, files that are
// not music, the volume arithmetic, and shutdown from every state.
#include "audio/audio_fixture.h"
#include "audio/music_stream.h"
#include "audio/sound_layer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using namespace AudioFixture;

std::string makeMusic(const TempDir& dir)
{
    // One second of a 440 Hz stereo tone at half of full scale.
    return makeOgg(dir, "music", rate, 2, tone(rate, 2, 440.0, 1.0, {0.5, 0.5}));
}

void expectNothingPlays()
{
    // The outputs start at -1, so a query that writes none of them fails the checks below.
    float position = -1.0f, left = -1.0f, right = -1.0f;
    MusicStream::query(&position, &left, &right);
    EXPECT_EQ(position, 0.0f);
    EXPECT_EQ(left, 0.0f);
    EXPECT_EQ(right, 0.0f);
    // 0 from setVolumePercent and -1 from channelVolume(0) both mean no channel holds the music.
    EXPECT_EQ(MusicStream::setVolumePercent(75), 0);
    EXPECT_EQ(SoundLayer::channelVolume(0), -1);
}

TEST(MusicStream, VersionGateAcceptsTheMinimumAndRefusesOlder)
{
    const struct {
        int version;
        bool accepted;
    } cases[] = {
        {SoundLayer::minimumVersion, true},
        {SoundLayer::minimumVersion - 1, false},
        {SoundLayer::versionNumber(2, 0, 6), false},
        {SoundLayer::versionNumber(1, 2, 15), false},
        {SoundLayer::versionNumber(2, 26, 0), true},
        {SoundLayer::versionNumber(3, 0, 0), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SoundLayer::versionAccepted(c.version), c.accepted) << c.version;
    // The library actually linked must pass its own gate.
    EXPECT_TRUE(SoundLayer::versionAccepted(SoundLayer::version()));
}

TEST(MusicStream, InitFailsWhenNoAudioDriverOpens)
{
    // A driver name SDL cannot know, so no audio driver opens.
    useDriver("pellum-no-such-driver");
    MusicStream::resetSlots();
    std::string why;
    EXPECT_FALSE(MusicStream::init(&why));
    // The reason is SDL's, passed on whole as one line; its wording is SDL's business.
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(why.find('\n'), std::string::npos) << why;
    // The reason must be SDL's current error text, unchanged.
    EXPECT_EQ(why, SDL_GetError());
    // closeAll after a failed init must leave nothing behind that stops the next init with a
    // working driver.
    MusicStream::closeAll();
    useDriver("dummy");
    EXPECT_TRUE(MusicStream::init());
    MusicStream::closeAll();
}

TEST(MusicStream, OpenRefusesFilesThatAreNotPlayableOgg)
{
    TempDir dir;
    const std::string music = makeMusic(dir);
    ASSERT_FALSE(music.empty());
    std::ifstream in(music, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The setup header alone takes kilobytes, so 1000 bytes end inside the headers.
    ASSERT_GT(bytes.size(), 5000u);
    std::ofstream(dir.file("truncated.ogg"), std::ios::binary) << bytes.substr(0, 1000);
    // Cut inside the audio, and cut right before the last page: the end-of-stream page is gone.
    std::ofstream(dir.file("half.ogg"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    // rfind finds the capture pattern that starts the final page; cutting there removes that whole
    // page.
    const size_t lastPage = bytes.rfind("OggS");
    ASSERT_NE(lastPage, std::string::npos);
    std::ofstream(dir.file("no-last-page.ogg"), std::ios::binary) << bytes.substr(0, lastPage);
    std::ofstream(dir.file("empty.ogg"), std::ios::binary);
    // Far larger than the setup header, so the open is refused for its content, not for its size.
    std::ofstream(dir.file("text.ogg"), std::ios::binary) << std::string(70000, 'x');

    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {dir.file("missing.ogg"), "missing"},
        {dir.file("empty.ogg"), "not an Ogg Vorbis stream"},
        {dir.file("text.ogg"), "not an Ogg Vorbis stream"},
        {dir.file("music.wav"), "not an Ogg Vorbis stream"},
        {dir.file("truncated.ogg"), "cut short"},
        {dir.file(""), "not a regular file (a folder)"},
        {dir.file("half.ogg"), "cut short"},
        {dir.file("no-last-page.ogg"), "cut short"},
        {"/dev/zero", "not a regular file"},
    };
    useDriver("dummy");
    MusicStream::resetSlots();
    ASSERT_TRUE(MusicStream::init());
    // Each refused open is compared against this count, so a descriptor left open by any case
    // shows up at once.
    const int filesBefore = openFileCount();
    for (const auto& c : cases) {
        const std::string& path = c.path;
        SCOPED_TRACE(path);
        std::string why;
        EXPECT_FALSE(MusicStream::open(path.c_str(), &why));
        EXPECT_EQ(why, c.reason);
        EXPECT_EQ(openFileCount(), filesBefore);
        // play after a refused open must start nothing, which expectNothingPlays then checks.
        MusicStream::play(false);
        expectNothingPlays();
    }
    MusicStream::closeAll();
}

TEST(MusicStream, PlayWithoutAnOpenStreamGetsNoChannel)
{
    useDriver("dummy");
    MusicStream::resetSlots();
    ASSERT_TRUE(MusicStream::init());
    MusicStream::play(false);
    expectNothingPlays();
    // stop returns 0 when it has no stream to stop.
    EXPECT_EQ(MusicStream::stop(), 0);
    MusicStream::closeAll();
}

TEST(MusicStream, VolumePercentFollowsTheTruncatingFormulaAndClamps)
{
    TempDir dir;
    const std::string music = makeMusic(dir);
    ASSERT_FALSE(music.empty());
    useDriver("dummy");
    MusicStream::resetSlots();
    ASSERT_TRUE(MusicStream::init());
    ASSERT_TRUE(MusicStream::open(music.c_str()));
    MusicStream::play(false);
    // The music plays on the lowest free channel, and play starts it at 16.
    EXPECT_EQ(SoundLayer::channelVolume(0), 16);
    const struct {
        int percent, volume;
    } cases[] = {{75, 192}, {33, 84}, {0, 0}, {100, 255}, {1000000000, 255}, {-20, 0}, {50, 128}};
    for (const auto& c : cases) {
        // Each call reports 1, for the one channel whose volume it set.
        EXPECT_EQ(MusicStream::setVolumePercent(c.percent), 1) << c.percent;
        EXPECT_EQ(SoundLayer::channelVolume(0), c.volume) << c.percent;
    }
    MusicStream::stop();
    MusicStream::closeAll();
}

TEST(MusicStream, CloseAllIsHarmlessAfterResetSlotsAlone)
{
    MusicStream::resetSlots();
    // A second closeAll in a row must also be harmless, and init must still work afterwards.
    MusicStream::closeAll();
    MusicStream::closeAll();
    useDriver("dummy");
    EXPECT_TRUE(MusicStream::init());
    MusicStream::closeAll();
}

TEST(MusicStream, CloseAllAfterStopReleasesTheStoppedStream)
{
    TempDir dir;
    const std::string music = makeMusic(dir);
    ASSERT_FALSE(music.empty());
    useDriver("dummy");
    MusicStream::resetSlots();
    const int filesBefore = openFileCount();
    ASSERT_TRUE(MusicStream::init());
    ASSERT_TRUE(MusicStream::open(music.c_str()));
    // Opening the stream holds at least one descriptor.
    const int filesWhileOpen = openFileCount();
    EXPECT_GT(filesWhileOpen, filesBefore);
    MusicStream::play(false);
    // stop reports 1 for the one stream it stopped.
    EXPECT_EQ(MusicStream::stop(), 1);
    expectNothingPlays();
    // Stopped and forgotten by the slot, the stream stays with the layer until shutdown.
    EXPECT_EQ(openFileCount(), filesWhileOpen);
    MusicStream::closeAll();
    // Only closeAll gives back the stopped stream's descriptors.
    EXPECT_EQ(openFileCount(), filesBefore);
    MusicStream::closeAll();
}

}
