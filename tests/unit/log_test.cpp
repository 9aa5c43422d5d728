// Console log: line format, the 1023-character cut and no remains of a longer message.
#include "platform/log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs emit while standard error is redirected and returns exactly what it wrote there, so each
// case can compare the bytes, line end included.
template <typename Emit>
std::string captured(Emit emit)
{
    testing::internal::CaptureStderr();
    emit();
    return testing::internal::GetCapturedStderr();
}

}

TEST(Log, LinesArePrefixMessageAndLineEnd)
{
    struct Case {
        std::string output;
        std::string expected;
    };
    // The level prefix sits straight against the message with no separator of its own: "INFO "
    // carries its trailing space and "DEBUG" has none. An empty message therefore leaves just the
    // prefix and the line end, and write joins its two arguments the same way.
    const Case cases[] = {
        {captured([] { Log::info("Unable to set fullscreen, falling back to windowed"); }),
         "INFO Unable to set fullscreen, falling back to windowed\n"},
        {captured([] { Log::debug("Unable to set specified pixel format"); }),
         "DEBUGUnable to set specified pixel format\n"},
        {captured([] { Log::info("%s"," "); }), "INFO  \n"},
        {captured([] { Log::debug("%s", ""); }), "DEBUG\n"},
        {captured([] { Log::write("ab", "cd"); }), "abcd\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.output, c.expected);
}

TEST(Log, MessagesAreCutAt1023Characters)
{
    struct Case {
        size_t length;
        size_t written;
    };
    // Each case pairs a message length with the characters that survive it: 1022 and 1023 pass
    // whole, while 1024 and 5000 both stop at 1023.
    const Case cases[] = {{1022, 1022}, {1023, 1023}, {1024, 1023}, {5000, 1023}};
    for (const Case& c : cases) {
        const std::string message(c.length, 'x');
        const std::string output = captured([&] { Log::debug("%s", message.c_str()); });
        EXPECT_EQ(output, "DEBUG" + std::string(c.written, 'x') + "\n") << c.length;
    }
}

// A short message after a cut one, on each level, ends where it ends.
TEST(Log, AShortMessageAfterALongOneLeavesNoRemains)
{
    const std::string longText(2000, 'L');
    const std::string output = captured([&] {
        Log::info("%s", longText.c_str());
        Log::debug("%s", longText.c_str());
        Log::info("short");
        Log::debug("tiny");
    });
    // Both 2000-character messages are expected cut to the same 1023 characters, and neither
    // prints anything past its line end.
    const std::string cut(1023, 'L');
    EXPECT_EQ(output, "INFO " + cut + "\n" + "DEBUG" + cut + "\n" + "INFO short\n" + "DEBUGtiny\n");
}
