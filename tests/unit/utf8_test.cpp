// UTF-8: the strict decoder accepts exactly the well-formed sequences and names each fault;
// the lenient one used for drawing turns a fault into one replacement and moves one byte on.
#include "gpu/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DecodeCase {
    const char* what;
    std::string bytes;
    Utf8Fault fault;
    char32_t codePoint;   // when decoded
    size_t length;        // bytes consumed when decoded
};

TEST(Utf8, StrictDecoding)
{
    const DecodeCase cases[] = {
        {"ASCII", "A", Utf8Fault::None, 0x41, 1},
        {"two bytes: e acute", "\xC3\xA9", Utf8Fault::None, 0xE9, 2},
        {"two bytes: highest", "\xDF\xBF", Utf8Fault::None, 0x7FF, 2},
        {"three bytes: lowest", "\xE0\xA0\x80", Utf8Fault::None, 0x800, 3},
        {"three bytes: ellipsis", "\xE2\x80\xA6", Utf8Fault::None, 0x2026, 3},
        {"three bytes: just below the surrogates", "\xED\x9F\xBF", Utf8Fault::None, 0xD7FF, 3},
        {"three bytes: just above the surrogates", "\xEE\x80\x80", Utf8Fault::None, 0xE000, 3},
        {"four bytes: Christmas tree", "\xF0\x9F\x8E\x84", Utf8Fault::None, 0x1F384, 4},
        {"four bytes: highest", "\xF4\x8F\xBF\xBF", Utf8Fault::None, 0x10FFFF, 4},
        {"stray continuation", "\x80", Utf8Fault::StrayContinuation, 0, 0},
        {"C0 never occurs", "\xC0\x80", Utf8Fault::BadLeadByte, 0, 0},
        {"C1 never occurs", "\xC1\xBF", Utf8Fault::BadLeadByte, 0, 0},
        {"F5 never occurs", "\xF5\x80\x80\x80", Utf8Fault::BadLeadByte, 0, 0},
        {"FF never occurs", "\xFF", Utf8Fault::BadLeadByte, 0, 0},
        {"two-byte lead at the end", "\xC3", Utf8Fault::CutShort, 0, 0},
        {"two-byte lead before ASCII", "\xC3" "A", Utf8Fault::CutShort, 0, 0},
        {"three-byte lead, one continuation", "\xE2\x80", Utf8Fault::CutShort, 0, 0},
        {"four-byte lead, two continuations then ASCII", "\xF0\x9F\x8E" "A", Utf8Fault::CutShort, 0, 0},
        {"overlong three-byte slash", "\xE0\x80\xAF", Utf8Fault::Overlong, 0, 0},
        {"overlong four-byte", "\xF0\x8F\xBF\xBF", Utf8Fault::Overlong, 0, 0},
        {"high surrogate", "\xED\xA0\x80", Utf8Fault::Surrogate, 0, 0},
        {"low surrogate", "\xED\xBF\xBF", Utf8Fault::Surrogate, 0, 0},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", Utf8Fault::BeyondUnicode, 0, 0},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto* bytes = reinterpret_cast<const unsigned char*>(c.bytes.data());
        size_t pos = 0;
        char32_t codePoint = 0xABCD;
        EXPECT_EQ(decodeUtf8(bytes, c.bytes.size(), &pos, &codePoint), c.fault);
        if (c.fault == Utf8Fault::None) {
            EXPECT_EQ(codePoint, c.codePoint);
            EXPECT_EQ(pos, c.length);
        } else {
            EXPECT_EQ(pos, 0u);
            EXPECT_EQ(codePoint, 0xABCDu);
            EXPECT_STRNE(describeUtf8Fault(c.fault), "");
        }
    }
}

TEST(Utf8, DecodingStopsAtTheGivenSize)
{
    // The continuation bytes lie beyond the size the decoder is told about.
    const unsigned char bytes[] = {0xE2, 0x80, 0xA6};
    size_t pos = 0;
    char32_t codePoint = 0;
    EXPECT_EQ(decodeUtf8(bytes, 2, &pos, &codePoint), Utf8Fault::CutShort);
    EXPECT_EQ(decodeUtf8(bytes, 3, &pos, &codePoint), Utf8Fault::None);
    EXPECT_EQ(codePoint, 0x2026u);
}

TEST(Utf8, LenientDecodingReplacesEachFaultyByte)
{
    // "é", a stray continuation, "…", a cut-short lead before "Z", then the end.
    const char* text = "\xC3\xA9\x80\xE2\x80\xA6\xE2\x80Z";
    const char32_t expected[] = {0xE9, 0xFFFD, 0x2026, 0xFFFD, 0xFFFD, 'Z', 0, 0};
    for (char32_t want : expected)
        EXPECT_EQ(nextCodePoint(&text), want);
    EXPECT_EQ(*text, '\0');

    // A lead byte right before the terminating NUL never reads past it.
    const char* cut = "\xF0";
    EXPECT_EQ(nextCodePoint(&cut), 0xFFFDu);
    EXPECT_EQ(*cut, '\0');

    const char* none = nullptr;
    EXPECT_EQ(nextCodePoint(&none), 0u);
}

}
