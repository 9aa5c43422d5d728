// Atlas text: the printable run-length code the embedded atlases (src/gpu/atlas/) are stored in,
// and its decoder. It codes plain bytes, so texels of any channel count: one byte of coverage,
// or four of RGBA. The encoder, for the generators in tools/ and the tests: atlas_encoder.h.
//
// The text is digits 0-89, one character each: '#' to '~' without '?' and the backslash, so it
// sits in plain string literals. It opens with the palette, every byte value the image holds,
// most frequent first: its length, then each value, two digits apiece (first digit * 90 +
// second). Then symbols, each one digit, some followed by more:
//   0-22   the byte palette[symbol]
//   23-25  the byte palette[23 + (symbol - 23) * 90 + next digit]
//   26-57  a run of palette[0], 58-89 a run of palette[1]; run symbol r (0-31) is 2 + r bytes
//          up to 31, r = 30 is 32 + next digit, r = 31 is 122 + next two digits (longer runs
//          follow one another)
// The bytes are the image row after row, top row first, channels interleaved.
//
// Only <cstddef> and <cstdint> here: the generated atlases include this, and their compile
// time is mostly that of their includes.
#pragma once

#include <cstddef>
#include <cstdint>

// An image as atlas text. The text is split into string literals of sane size, read one after
// the other as one text; a symbol may straddle two of them.
struct AtlasText {
    int32_t width;
    int32_t height;
    int32_t channels;             // bytes per texel
    const char* const* chunks;
    int32_t chunkCount;
};

// The code's numbers, shared by the encoder and the decoder.
namespace AtlasCode {
constexpr int base = 90;
constexpr int directLiterals = 23;
constexpr int escapes = 3;
constexpr int runSymbols = 32;                  // for each of the two run values
constexpr int firstEscape = directLiterals;
constexpr int firstRun = directLiterals + escapes;
constexpr int shortRuns = runSymbols - 2;       // 2 to 31 bytes
constexpr int oneDigitRun = shortRuns + 2;      // its first length, 32
constexpr int twoDigitRun = oneDigitRun + base; // its first length, 122
constexpr int longestRun = twoDigitRun + base * base - 1;
static_assert(firstRun + 2 * runSymbols == base, "every digit is a symbol");
static_assert(directLiterals + escapes * base >= 256, "every byte value can be named");

// The character of a digit: '#' on, stepping over '?' and the backslash.
constexpr char digitChar(int digit)
{
    return static_cast<char>('#' + digit + (digit >= '?' - '#' ? 1 : 0) + (digit >= '\\' - '#' - 1 ? 1 : 0));
}
}

// The bytes the image holds, width × height × channels; 0 when a size is negative or no
// channel.
size_t atlasTextBytes(const AtlasText& atlas);

// Decodes the image into bytes[0, atlasTextBytes(atlas)). False when the text holds a character
// outside the digits, ends early, goes on past the image, or names a palette entry it lacks;
// the bytes are then partly written.
bool decodeAtlasText(const AtlasText& atlas, unsigned char* bytes);
