// UTF-8: decoding bytes into Unicode code points, strictly (for text a user wrote, where every
// fault is reported) or leniently (for drawing, where a fault becomes one replacement).
#pragma once

#include <cstddef>

// What is wrong with a byte sequence; None when a code point was decoded.
enum class Utf8Fault {
    None,
    StrayContinuation,   // a continuation byte (0x80-0xBF) where a character should start
    BadLeadByte,         // 0xC0, 0xC1 or 0xF5-0xFF, which no valid text holds
    CutShort,            // a lead byte not followed by enough continuation bytes
    Overlong,            // a code point written with more bytes than it needs
    Surrogate,           // U+D800-U+DFFF, reserved for UTF-16
    BeyondUnicode,       // above U+10FFFF
};

// Decodes the character starting at bytes[*pos] of a text of `size` bytes into *codePoint and
// moves *pos past it. On a fault, *pos and *codePoint are left alone. *pos must be below size.
Utf8Fault decodeUtf8(const unsigned char* bytes, size_t size, size_t* pos, char32_t* codePoint);

// The code point starting at *text of a NUL-terminated string, moving *text past it; a faulty
// byte gives U+FFFD and moves one byte on. Null or at the end: 0, *text unmoved.
char32_t nextCodePoint(const char** text);

// A short phrase for the user, e.g. "an overlong encoding"; empty for None.
const char* describeUtf8Fault(Utf8Fault fault);
