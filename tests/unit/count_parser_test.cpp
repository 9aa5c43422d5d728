// Count parser: what the options and the link accept as a count, and what they refuse.
#include "app/count_parser.h"

#include <gtest/gtest.h>

#include <string>

TEST(CountParser, AcceptsDigitsOnlyThatFit)
{
    struct Case {
        std::string text;
        bool valid;
        int64_t value;
    };
    const Case cases[] = {
        {"0", true, 0},
        {"7", true, 7},
        {"007", true, 7},
        {"5766", true, 5766},
        {"9223372036854775807", true, INT64_MAX},
        {"9223372036854775808", false, 0},   // one past int64_t
        {"99999999999999999999", false, 0},
        {"", false, 0},
        {"-3", false, 0},
        {"+3", false, 0},
        {" 3", false, 0},
        {"3 ", false, 0},
        {"3.0", false, 0},
        {"1e3", false, 0},
        {"0x10", false, 0},
        {"abc", false, 0},
        {std::string("12\0" "3", 4), false, 0},   // a zero byte inside
    };
    for (const Case& c : cases) {
        int64_t value = -1;
        EXPECT_EQ(parseCount(c.text, &value), c.valid) << "'" << c.text << "'";
        EXPECT_EQ(value, c.valid ? c.value : -1) << "'" << c.text << "'";
    }
}
