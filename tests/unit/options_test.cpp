// The command line: what each combination selects, and what is refused.
#include "app/options.h"

#include "source_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Takes the vector by value, so the program name can be put in front without changing the caller's
// list.
bool parse(std::vector<const char*> arguments, Options* options, std::string* error)
{
    // The program name goes first, as in a real argv, so the test lists hold only the options.
    arguments.insert(arguments.begin(), "pellum");
    return parseOptions(static_cast<int>(arguments.size()), arguments.data(), options, error);
}

// Gives the spelling the help text uses for a row. A row named --fps with value word V gives
// "--fps V", and a row without a value word gives just its name.
std::string spelled(const OptionRow& row)
{
    return row.value ? std::string(row.name) + " " + row.value : row.name;
}

// A name as roff writes it: every dash as \-.
std::string roff(const std::string& name)
{
    // Turns a name such as --no-sound into \-\-no\-sound, the form searched for in the synopsis of
    // the manual page.
    std::string out;
    for (const char c : name)
        out += c == '-' ? std::string("\\-") : std::string(1, c);
    return out;
}

// The options named in the tags of the manual page's items (the line after each .TP), with
// roff's \- as a plain dash.
std::set<std::string> manualPageItems(const std::string& page)
{
    std::set<std::string> options;
    std::istringstream lines(page);
    std::string line;
    // True exactly when the previous line was .TP, so only each item's tag line is scanned.
    bool tag = false;
    // An option must start the line or follow a space or a quote, so a dash inside a word is not
    // taken. Group 2 is the option: one or two dashes, a lowercase letter, then letters, digits or
    // dashes.
    const std::regex option(R"((^|[ "])(--?[a-z][a-z0-9-]*))");
    while (std::getline(lines, line)) {
        if (tag) {
            // The page writes \-\-x. Without this step the backslash before each dash would stop
            // the pattern from matching.
            line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
            for (std::sregex_iterator m(line.begin(), line.end(), option), end; m != end; ++m)
                options.insert((*m)[2]);
        }
        // Set after the scan, so the flag describes the line just read. Two .TP lines in a row
        // make the second one the scanned tag, and it yields no option.
        tag = line == ".TP";
    }
    return options;
}

}

// Each accepted command line against every field: what it sets, and the defaults elsewhere.
TEST(Options, AcceptedCommandLines)
{
    // Each case pairs its arguments with how the parsed result should differ from a default
    // Options.
    struct Case {
        std::vector<const char*> arguments;
        // Applied to a default Options to build the expected value. Comparing every field below
        // then also proves that nothing else moved.
        void (*expect)(Options&);   // sets what differs from the defaults
    };
    const Case cases[] = {
        {{}, [](Options&) {}},
        {{"--start", "45", "--loop"},
         [](Options& o) {
             // --start takes seconds and is stored in milliseconds: 45 gives 45000, 96.1 gives
             // 96100 and 4.999 gives 4999, while "0" equals the default.
             o.startMs = 45000;
             o.loop = true;
         }},
        {{"--start", "96.1"}, [](Options& o) { o.startMs = 96100; }},
        {{"--start", "0"}, [](Options&) {}},
        {{"--capture", "clip.mp4", "--start", "4.999", "--frames", "600"},
         [](Options& o) {
             o.mode = RunMode::Capture;
             o.captureOutput = "clip.mp4";
             o.startMs = 4999;
             o.maxFrames = 600;
         }},
        {{"--benchmark", "--loop", "--frames", "108000", "--start", "90.5"},
         [](Options& o) {
             o.mode = RunMode::Benchmark;
             o.loop = true;
             o.maxFrames = 108000;
             o.startMs = 90500;
         }},
        {{"--windowed"}, [](Options& o) { o.screen = ScreenChoice::Windowed; }},
        {{"--fullscreen"}, [](Options& o) { o.screen = ScreenChoice::FullScreen; }},
        {{"--capture", "out.mp4"},
         [](Options& o) {
             o.mode = RunMode::Capture;
             o.captureOutput = "out.mp4";
         }},
        {{"--fps", "30", "--capture", "frames", "--frames", "10"},
         [](Options& o) {
             o.mode = RunMode::Capture;
             o.captureOutput = "frames";
             // A plain rate sets only the frames part; rate.seconds keeps its default.
             o.rate.frames = 30;
             o.maxFrames = 10;
         }},
        {{"--capture", "out", "--fps", "60000/1001", "--stills", "0,150,5580"},
         [](Options& o) {
             o.mode = RunMode::Capture;
             o.captureOutput = "out";
             // A fraction splits at the slash: 60000/1001 gives 60000 frames over 1001 seconds.
             o.rate.frames = 60000;
             o.rate.seconds = 1001;
             o.stills = {0, 150, 5580};
         }},
        {{"--capture", "out", "--stills", "7", "--stills-only"},
         [](Options& o) {
             o.mode = RunMode::Capture;
             o.captureOutput = "out";
             o.stills = {7};
             o.stillsOnly = true;
         }},
        {{"--benchmark", "--frames", "600", "--json"},
         [](Options& o) {
             o.mode = RunMode::Benchmark;
             o.maxFrames = 600;
             o.json = true;
         }},
        {{"--benchmark"}, [](Options& o) { o.mode = RunMode::Benchmark; }},
        {{"--benchmark", "--passes"},
         [](Options& o) {
             o.mode = RunMode::Benchmark;
             o.passes = true;
         }},
        {{"--passes", "--json", "--benchmark"},
         [](Options& o) {
             o.mode = RunMode::Benchmark;
             o.json = true;
             o.passes = true;
         }},
        {{"--no-sound"}, [](Options& o) { o.noSound = true; }},
        {{"--windowed", "--no-sound", "--data", "/opt/show"},
         [](Options& o) {
             o.screen = ScreenChoice::Windowed;
             o.noSound = true;
             o.dataFolder = "/opt/show";
         }},
        {{"--capture", "out", "--data", "here"},
         [](Options& o) {
             o.mode = RunMode::Capture;
             o.captureOutput = "out";
             o.dataFolder = "here";
         }},
        {{"--benchmark", "--data", "there"},
         [](Options& o) {
             o.mode = RunMode::Benchmark;
             o.dataFolder = "there";
         }},
        {{"--greeting", "greeting.txt"}, [](Options& o) { o.greetingFile = "greeting.txt"; }},
        {{"--windowed", "--greeting", "ünï.txt", "--no-sound"},
         [](Options& o) {
             o.screen = ScreenChoice::Windowed;
             o.greetingFile = "ünï.txt";
             o.noSound = true;
         }},
        {{"--capture", "out.mp4", "--greeting", "g.txt"},
         [](Options& o) {
             o.mode = RunMode::Capture;
             o.captureOutput = "out.mp4";
             o.greetingFile = "g.txt";
         }},
        {{"--greeting", "g.txt", "--benchmark"},
         [](Options& o) {
             o.mode = RunMode::Benchmark;
             o.greetingFile = "g.txt";
         }},
        {{"--capture", "out", "--size", "1920x1080"},
         [](Options& o) {
             o.mode = RunMode::Capture;
             o.captureOutput = "out";
             o.frameWidth = 1920;
             o.frameHeight = 1080;
         }},
        {{"--benchmark", "--size", "3840x2160"},
         [](Options& o) {
             o.mode = RunMode::Benchmark;
             o.frameWidth = 3840;
             o.frameHeight = 2160;
         }},
        {{"--capture", "out", "--size", "320x240"},
         [](Options& o) {
             // 320x240 and 7680x4320 are the smallest and largest sizes accepted; the refusals
             // below step just past each bound.
             o.mode = RunMode::Capture;
             o.captureOutput = "out";
             o.frameWidth = 320;
             o.frameHeight = 240;
         }},
        {{"--capture", "out", "--size", "7680x4320"},
         [](Options& o) {
             o.mode = RunMode::Capture;
             o.captureOutput = "out";
             o.frameWidth = 7680;
             o.frameHeight = 4320;
         }},
        {{"--help"}, [](Options& o) { o.mode = RunMode::Help; }},
        {{"--version"}, [](Options& o) { o.mode = RunMode::Version; }},
    };
    // Each case starts from fresh Options and a fresh error string, so nothing carries over from
    // the case before.
    for (const Case& c : cases) {
        std::string line;
        for (const char* argument : c.arguments)
            line += std::string(" ") + argument;
        // Rebuilds the command line, program name first, so any failure inside this case names it.
        SCOPED_TRACE("pellum" + line);
        Options expected;
        c.expect(expected);
        Options options;
        std::string error;
        // A refusal ends the whole test, not just this case, and prints the parser's reason; the
        // field checks would mean nothing after it.
        ASSERT_TRUE(parse(c.arguments, &options, &error)) << error;
        // Fields are compared one by one, so a failure names the field. A field added to Options
        // is checked only once a line for it is added here.
        EXPECT_EQ(options.mode, expected.mode);
        EXPECT_EQ(options.screen, expected.screen);
        EXPECT_EQ(options.captureOutput, expected.captureOutput);
        EXPECT_EQ(options.rate.frames, expected.rate.frames);
        EXPECT_EQ(options.rate.seconds, expected.rate.seconds);
        EXPECT_EQ(options.maxFrames, expected.maxFrames);
        EXPECT_EQ(options.stills, expected.stills);
        EXPECT_EQ(options.stillsOnly, expected.stillsOnly);
        EXPECT_EQ(options.json, expected.json);
        EXPECT_EQ(options.dataFolder, expected.dataFolder);
        EXPECT_EQ(options.noSound, expected.noSound);
        EXPECT_EQ(options.passes, expected.passes);
        EXPECT_EQ(options.greetingFile, expected.greetingFile);
        EXPECT_EQ(options.frameWidth, expected.frameWidth);
        EXPECT_EQ(options.frameHeight, expected.frameHeight);
        EXPECT_EQ(options.startMs, expected.startMs);
        EXPECT_EQ(options.loop, expected.loop);
    }
}

TEST(Options, RefusedArgumentsSayWhy)
{
    struct Case {
        std::vector<const char*> arguments;
        const char* reason;
    };
    // A control character in an argument is shown as \x and two hex digits, so a newline becomes
    // \x0A and a tab \x09. A size that does not parse, including an 11-digit width, gets the
    // example hint. Odd sizes get the evenness hint, and sizes out of bounds get the range hint.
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
        {{"--greeting"}, "'--greeting' needs a file"},
        {{"--greeting", ""}, "'--greeting' needs a file"},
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
        {{"--start", "-1"}, "bad start time '-1' (seconds from 0 to 96.1, e.g. 40 or 4.5)"},
        {{"--start", "97"}, "bad start time '97' (seconds from 0 to 96.1, e.g. 40 or 4.5)"},
        {{"--start", "abc"}, "bad start time 'abc' (seconds from 0 to 96.1, e.g. 40 or 4.5)"},
        {{"--start", "96.101"}, "bad start time '96.101'"},
        {{"--start", "4.9999"}, "bad start time '4.9999'"},
        {{"--start", "4."}, "bad start time '4.'"},
        {{"--start", "1e3"}, "bad start time '1e3'"},
        {{"--start", "99999999999999999999"}, "bad start time '99999999999999999999'"},
        {{"--start"}, "'--start' needs a time in seconds"},
        {{"--version", "--start", "4"}, "'--start' does not apply here"},
        {{"--help", "--loop"}, "'--loop' does not apply here"},
        {{"--capture", "x", "--loop"}, "'--loop' with --capture needs --frames"},
    };
    for (const Case& c : cases) {
        Options options;
        std::string error;
        // On failure this prints the reason the case expected.
        EXPECT_FALSE(parse(c.arguments, &options, &error)) << c.reason;
        // rfind with position 0 only matches at the start, so this checks that the error begins
        // with the reason. That lets the later --start cases give just the leading part, without
        // the range hint.
        EXPECT_EQ(error.rfind(c.reason, 0), 0u) << "got '" << error << "'";
    }
}

// A value missing at the end of the line is refused with the table's word for it.
TEST(Options, EveryMissingValueSaysWhatItNeeds)
{
    for (const OptionRow& row : optionTable()) {
        // Rows without a value word take no value, so they cannot lack one.
        if (row.value == nullptr)
            continue;
        Options options;
        std::string error;
        // The option is the last argument, so its value is missing.
        EXPECT_FALSE(parse({row.name}, &options, &error)) << row.name;
        // Compares the whole error, not a prefix, so the message must be exactly the name in
        // quotes, "needs" and the row's needs text; for --data that is "'--data' needs a folder",
        // as in the refusals above.
        EXPECT_EQ(error, std::string("'") + row.name + "' needs " + row.needs);
    }
}

// Every option of the table has its entry in --help, a place in a synopsis line when it is not
// --help or --version, and an item and a place in the synopsis of the manual page; the page has
// no item for an option the table lacks.
TEST(Options, EveryOptionInTheUsageAndTheManualPage)
{
    const std::string usage = usageText();
    // The --help synopsis is all the text before the first line that starts with two spaces and a
    // dash, which is the first option entry searched for at 445.
    const std::string usageSynopsis = usage.substr(0, usage.find("\n  --"));
    // Reads the manual page from the source tree in binary mode, so its bytes reach the parser
    // unchanged.
    std::ifstream file(std::string(sourceFolder()) + "/packaging/pellum.6", std::ios::binary);
    ASSERT_TRUE(file) << "no packaging/pellum.6";
    const std::string page((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const size_t synopsisStart = page.find("\n.SH SYNOPSIS\n");
    ASSERT_NE(synopsisStart, std::string::npos);
    // Runs from the SYNOPSIS header to the next .SH header. If there is none, find gives npos and
    // substr takes the rest of the page.
    const std::string pageSynopsis = page.substr(synopsisStart, page.find("\n.SH ", synopsisStart + 1) - synopsisStart);
    const std::set<std::string> items = manualPageItems(page);
    std::set<std::string> known;
    for (const OptionRow& row : optionTable()) {
        SCOPED_TRACE(row.name);
        EXPECT_NE(usage.find("\n  " + spelled(row) + " "), std::string::npos) << "no entry in --help";
        // A row that selects no mode always counts. A mode-selecting row counts only if its modes
        // share a bit with runModes; the others need no place in the --help synopsis.
        const bool runs = !row.selects || (row.modes & runModes) != 0;
        if (runs) {
            EXPECT_NE(usageSynopsis.find(spelled(row)), std::string::npos) << "not in the synopsis of --help";
        }
        // items is a set, so the count is 0 or 1; 1 means the page has an item tagged with this
        // option.
        EXPECT_EQ(items.count(row.name), 1u) << "no item in the manual page";
        // Searched in roff spelling, because the page writes each dash as \-.
        EXPECT_NE(pageSynopsis.find(roff(row.name)), std::string::npos) << "not in the synopsis of the manual page";
        known.insert(row.name);
        // An alias needs its own item in the page but no entry in the help text or either
        // synopsis. Adding it to known keeps its item from being reported below.
        if (row.alias) {
            EXPECT_EQ(items.count(row.alias), 1u) << "no item in the manual page for " << row.alias;
            known.insert(row.alias);
        }
    }
    // The reverse check: every option tagged in the page must be a name or alias in the table.
    for (const std::string& item : items)
        EXPECT_EQ(known.count(item), 1u) << "the manual page has an item for " << item << ", which the table lacks";
}
