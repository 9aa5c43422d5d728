// UTF-8: one decoder for both uses, following the well-formed byte sequences of the Unicode
// standard (table 3-7), so overlongs and surrogates are refused by their first two bytes.
#include "gpu/utf8.h"

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

// A continuation byte has the form 10xxxxxx; for example 0xA9 & 0xC0 = 0x80.
bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}

Utf8Fault decodeUtf8(const unsigned char* bytes, size_t size, size_t* pos, char32_t* codePoint)
{
    const unsigned char lead = bytes[*pos];
    if (lead < 0x80) {
        *codePoint = lead;
        ++*pos;
        return Utf8Fault::None;
    }
    if (isContinuation(lead))
        return Utf8Fault::StrayContinuation;
    // 0xC0 and 0xC1 could only begin overlong two-byte forms, and leads above 0xF4 only code
    // points beyond U+10FFFF, so they are refused at once.
    if (lead < 0xC2 || lead > 0xF4)
        return Utf8Fault::BadLeadByte;
    // The lead gives the length: 0xC2–0xDF is two bytes, 0xE0–0xEF three and 0xF0–0xF4 four.
    const size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t value = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (size_t i = 1; i < length; ++i) {
        // The bound is checked before each byte is read, so a lead near the end gives CutShort
        // instead of reading past size.
        if (*pos + i >= size || !isContinuation(bytes[*pos + i]))
            return Utf8Fault::CutShort;
        // For example, C3 A9 gives (0x03 << 6) | (0xA9 & 0x3F) = 0xE9.
        value = (value << 6) | (bytes[*pos + i] & 0x3F);
    }
    // Two-byte forms need no check here, because a lead of at least 0xC2 already gives a value of
    // at least 0x80.
    if ((length == 3 && value < 0x800) || (length == 4 && value < 0x10000))
        return Utf8Fault::Overlong;
    if (value >= 0xD800 && value <= 0xDFFF)
        return Utf8Fault::Surrogate;
    if (value > 0x10FFFF)
        return Utf8Fault::BeyondUnicode;
    *codePoint = value;
    *pos += length;
    return Utf8Fault::None;
}

char32_t nextCodePoint(const char** text)
{
    if (*text == nullptr || **text == '\0')
        return 0;
    // At most four bytes are read, and never past the terminating NUL (it is no continuation byte).
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(*text);
    // The lead byte is known to be nonzero; the loop counts up to three more bytes before the NUL.
    size_t available = 1;
    while (available < 4 && bytes[available] != '\0')
        ++available;
    size_t pos = 0;
    char32_t codePoint = replacementCharacter;
    if (decodeUtf8(bytes, available, &pos, &codePoint) != Utf8Fault::None)
        pos = 1;
    *text += pos;
    return codePoint;
}

const char* describeUtf8Fault(Utf8Fault fault)
{
    switch (fault) {
    case Utf8Fault::None: return "";
    case Utf8Fault::StrayContinuation: return "a continuation byte with no character to continue";
    case Utf8Fault::BadLeadByte: return "a byte that never occurs in UTF-8";
    case Utf8Fault::CutShort: return "a character cut short";
    case Utf8Fault::Overlong: return "an overlong encoding";
    case Utf8Fault::Surrogate: return "a UTF-16 surrogate";
    case Utf8Fault::BeyondUnicode: return "a code point beyond U+10FFFF";
    }
    return "";
}
