// Font faces: the small and large faces over the embedded tables, the choice between them for
// a drawing scale, and decoding the large face's compact coverage into its atlas.
#include "gpu/font_layout.h"

#include <array>

namespace {

// The coverage text's alphabet: '#' to '~' without '?' and the backslash. The first 16
// symbols are one texel of level 0-15, the next runSymbols a run of 2 or more blank texels,
// the last runSymbols a run of 2 or more full ones.
constexpr int levels = 16;
constexpr int runSymbols = 37;
constexpr int symbolCount = levels + 2 * runSymbols;

// Each character's symbol, or -1 for a character outside the alphabet.
std::array<int, 128> symbolTable()
{
    std::array<int, 128> table;
    table.fill(-1);
    int symbol = 0;
    for (int c = '#'; c <= '~'; ++c)
        if (c != '?' && c != '\\')
            table[static_cast<size_t>(c)] = symbol++;
    return table;
}

}

const FontFace& smallFontFace()
{
    static const FontFace face{fontGlyphs, fontAtlasWidth, fontAtlasHeight, 1};
    return face;
}

const FontFace& largeFontFace()
{
    static const FontFace face{largeFontGlyphs, largeFontAtlasWidth, largeFontAtlasHeight, largeFontScale};
    return face;
}

const FontFace& fontFaceFor(float pixelsPerUnit)
{
    return pixelsPerUnit > 2.0f ? largeFontFace() : smallFontFace();
}

std::vector<unsigned char> decodeLargeFontCoverage()
{
    static const std::array<int, 128> symbols = symbolTable();
    std::vector<unsigned char> atlas(static_cast<size_t>(largeFontAtlasWidth) * largeFontAtlasHeight, 0);
    const char* text = largeFontCoverage;
    int pending = 0;          // texels of the current run still to write
    unsigned char value = 0;  // and their coverage
    for (int i = 0; i < fontGlyphCount; ++i) {
        const FontGlyph& g = largeFontGlyphs[i];
        if (g.atlasX < 0 || g.atlasY < 0 || g.atlasX + g.width > largeFontAtlasWidth ||
            g.atlasY + g.height > largeFontAtlasHeight)
            return {};
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                if (pending == 0) {
                    const unsigned char c = static_cast<unsigned char>(*text);
                    const int symbol = c < 128 ? symbols[c] : -1;
                    if (symbol < 0)
                        return {};   // the end of the text, or a character it never holds
                    ++text;
                    if (symbol < levels) {
                        pending = 1;
                        value = static_cast<unsigned char>(symbol * 17);
                    } else {
                        const bool full = symbol >= levels + runSymbols;
                        pending = symbol - levels - (full ? runSymbols : 0) + 2;
                        value = full ? 255 : 0;
                    }
                }
                atlas[static_cast<size_t>(g.atlasY + y) * largeFontAtlasWidth + g.atlasX + x] = value;
                --pending;
            }
    }
    // A run may not reach past the last box, and nothing may follow it.
    if (pending != 0 || *text != '\0')
        return {};
    static_assert(symbolCount == 90, "the alphabet has 90 characters");
    return atlas;
}
