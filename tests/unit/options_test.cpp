// The command line: what each combination selects, and what is refused.
#include "app/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

bool parse(std::vector<const char*> arguments, Options* options, std::string* error)
{
    arguments.insert(arguments.begin(), "pellum");
    return parseOptions(static_cast<int>(arguments.size()), arguments.data(), options, error);
}

}

TEST(Options, AcceptedCombinations)
{
    struct Case {
        std::vector<const char*> arguments;
        RunMode mode;
        ScreenChoice screen;
        int64_t maxFrames;
    };
    const Case cases[] = {
        {{}, RunMode::Show, ScreenChoice::Ask, INT64_MAX},
        {{"--windowed"}, RunMode::Show, ScreenChoice::Windowed, INT64_MAX},
        {{"--fullscreen"}, RunMode::Show, ScreenChoice::FullScreen, INT64_MAX},
        {{"--capture", "out.mp4"}, RunMode::Capture, ScreenChoice::Ask, INT64_MAX},
        {{"--fps", "30", "--capture", "frames", "--frames", "10"}, RunMode::Capture, ScreenChoice::Ask, 10},
        {{"--benchmark", "--frames", "600", "--json"}, RunMode::Benchmark, ScreenChoice::Ask, 600},
        {{"--help"}, RunMode::Help, ScreenChoice::Ask, INT64_MAX},
        {{"--version"}, RunMode::Version, ScreenChoice::Ask, INT64_MAX},
    };
    for (const Case& c : cases) {
        Options options;
        std::string error;
        ASSERT_TRUE(parse(c.arguments, &options, &error)) << error;
        EXPECT_EQ(options.mode, c.mode) << error;
        EXPECT_EQ(options.screen, c.screen);
        EXPECT_EQ(options.maxFrames, c.maxFrames);
    }
}

TEST(Options, CaptureSettingsAreKept)
{
    Options options;
    std::string error;
    ASSERT_TRUE(parse({"--capture", "out", "--fps", "60000/1001", "--stills", "0,150,5580"}, &options, &error));
    EXPECT_EQ(options.captureOutput, "out");
    EXPECT_EQ(options.rate.frames, 60000);
    EXPECT_EQ(options.rate.seconds, 1001);
    EXPECT_EQ(options.stills, (std::vector<int64_t>{0, 150, 5580}));
    EXPECT_FALSE(options.stillsOnly);
    ASSERT_TRUE(parse({"--capture", "out", "--stills", "7", "--stills-only"}, &options, &error));
    EXPECT_TRUE(options.stillsOnly);
}

TEST(Options, FrameSizeIsKept)
{
    struct Case {
        std::vector<const char*> arguments;
        int width, height;
    };
    const Case cases[] = {
        {{"--capture", "out"}, 0, 0},
        {{"--capture", "out", "--size", "1920x1080"}, 1920, 1080},
        {{"--benchmark", "--size", "3840x2160"}, 3840, 2160},
        {{"--capture", "out", "--size", "320x240"}, 320, 240},
        {{"--capture", "out", "--size", "7680x4320"}, 7680, 4320},
    };
    for (const Case& c : cases) {
        Options options;
        std::string error;
        ASSERT_TRUE(parse(c.arguments, &options, &error)) << error;
        EXPECT_EQ(options.frameWidth, c.width);
        EXPECT_EQ(options.frameHeight, c.height);
    }
}

TEST(Options, DataFolderAndSilenceAreKept)
{
    struct Case {
        std::vector<const char*> arguments;
        const char* dataFolder;
        bool noSound;
    };
    const Case cases[] = {
        {{}, "", false},
        {{"--no-sound"}, "", true},
        {{"--windowed", "--no-sound", "--data", "/opt/show"}, "/opt/show", true},
        {{"--capture", "out", "--data", "here"}, "here", false},
        {{"--benchmark", "--data", "there"}, "there", false},
    };
    for (const Case& c : cases) {
        Options options;
        std::string error;
        ASSERT_TRUE(parse(c.arguments, &options, &error)) << error;
        EXPECT_EQ(options.dataFolder, c.dataFolder);
        EXPECT_EQ(options.noSound, c.noSound);
    }
}

TEST(Options, BenchmarkFlagsAreKept)
{
    struct Case {
        std::vector<const char*> arguments;
        bool json;
        bool passes;
    };
    const Case cases[] = {
        {{"--benchmark"}, false, false},
        {{"--benchmark", "--passes"}, false, true},
        {{"--passes", "--json", "--benchmark"}, true, true},
    };
    for (const Case& c : cases) {
        Options options;
        std::string error;
        ASSERT_TRUE(parse(c.arguments, &options, &error)) << error;
        EXPECT_EQ(options.json, c.json);
        EXPECT_EQ(options.passes, c.passes);
    }
}

TEST(Options, RefusedArgumentsSayWhy)
{
    struct Case {
        std::vector<const char*> arguments;
        const char* reason;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-w"}, "unknown option '-w'"},
        {{"--capture"}, "'--capture' needs an output file or folder"},
        {{"--capture", "x", "--fps", "0"}, "bad frame rate '0'"},
        {{"--capture", "x", "--stills", "1,,2"}, "bad frame list '1,,2'"},
        {{"--capture", "x", "--frames", "0"}, "bad frame count '0'"},
        {{"--benchmark", "--frames", "12x"}, "bad frame count '12x'"},
        {{"--fps", "30"}, "'--fps' does not apply here"},
        {{"--frames", "30"}, "'--frames' does not apply here"},
        {{"--json"}, "'--json' does not apply here"},
        {{"--capture", "x", "--passes"}, "'--passes' does not apply here"},
        {{"--capture", "x", "--fullscreen"}, "'--fullscreen' does not apply here"},
        {{"--benchmark", "--stills", "3"}, "'--stills' does not apply here"},
        {{"--benchmark", "--help"}, "'--help' cannot be combined with another mode"},
        {{"--data"}, "'--data' needs a folder"},
        {{"--capture", "x", "--stills-only"}, "'--stills-only' needs --stills"},
        {{"--benchmark", "--stills-only"}, "'--stills-only' needs --stills"},
        {{"--data", ""}, "'--data' needs a folder"},
        {{"--capture", "x", "--no-sound"}, "'--no-sound' does not apply here"},
        {{"--benchmark", "--no-sound"}, "'--no-sound' does not apply here"},
        // Control characters are escaped, so the reason stays on one line.
        {{"-\n"}, "unknown option '-\\x0A'"},
        {{"--capture", "x", "--fps", "6\t0"}, "bad frame rate '6\\x090'"},
        {{"--capture", "x", "--size"}, "'--size' needs a size"},
        {{"--capture", "x", "--size", "1921x1080"}, "bad size '1921x1080' (width and height must be even)"},
        {{"--capture", "x", "--size", "1920x1081"}, "bad size '1920x1081' (width and height must be even)"},
        {{"--capture", "x", "--size", "318x240"}, "bad size '318x240' (from 320x240 to 7680x4320)"},
        {{"--capture", "x", "--size", "320x238"}, "bad size '320x238' (from 320x240 to 7680x4320)"},
        {{"--capture", "x", "--size", "7682x4320"}, "bad size '7682x4320' (from 320x240 to 7680x4320)"},
        {{"--benchmark", "--size", "7680x4322"}, "bad size '7680x4322' (from 320x240 to 7680x4320)"},
        {{"--capture", "x", "--size", "99999999999x2"}, "bad size '99999999999x2' (use e.g. 1920x1080)"},
        {{"--capture", "x", "--size", "1920"}, "bad size '1920' (use e.g. 1920x1080)"},
        {{"--capture", "x", "--size", "1920x"}, "bad size '1920x' (use e.g. 1920x1080)"},
        {{"--capture", "x", "--size", "x1080"}, "bad size 'x1080' (use e.g. 1920x1080)"},
        {{"--capture", "x", "--size", "1920x1080x2"}, "bad size '1920x1080x2' (use e.g. 1920x1080)"},
        {{"--capture", "x", "--size", "1920*1080"}, "bad size '1920*1080' (use e.g. 1920x1080)"},
        {{"--capture", "x", "--size", "-640x480"}, "bad size '-640x480' (use e.g. 1920x1080)"},
        {{"--capture", "x", "--size", "1920 x1080"}, "bad size '1920 x1080' (use e.g. 1920x1080)"},
        {{"--size", "1920x1080"}, "'--size' does not apply here"},
    };
    for (const Case& c : cases) {
        Options options;
        std::string error;
        EXPECT_FALSE(parse(c.arguments, &options, &error)) << c.reason;
        EXPECT_EQ(error.rfind(c.reason, 0), 0u) << "got '" << error << "'";
    }
}
