// Atlas text: decoding the printable run-length code of atlas_text.h.
#include "gpu/atlas_text.h"

#include <algorithm>
#include <array>

using namespace AtlasCode;

namespace {

// Each character's digit, or -1 for a character outside them.
std::array<int, 256> digitTable()
{
    std::array<int, 256> table;
    table.fill(-1);
    for (int d = 0; d < base; ++d)
        table[static_cast<unsigned char>(digitChar(d))] = d;
    return table;
}

// Reads the chunks one after the other as one text.
class DigitReader {
public:
    explicit DigitReader(const AtlasText& atlas) : atlas(atlas) {}

    // The next digit, or -1 at the end of the text or at a character outside the digits.
    int next()
    {
        static const std::array<int, 256> digits = digitTable();
        if (atEnd())
            return -1;
        return digits[static_cast<unsigned char>(atlas.chunks[chunk][pos++])];
    }

    // A number of `count` digits, first digit most significant; -1 when one is missing.
    int number(int count)
    {
        int value = 0;
        for (int i = 0; i < count; ++i) {
            const int d = next();
            if (d < 0)
                return -1;
            value = value * base + d;
        }
        return value;
    }

    // Steps over the ends of chunks.
    bool atEnd()
    {
        while (chunk < atlas.chunkCount && atlas.chunks[chunk][pos] == '\0') {
            ++chunk;
            pos = 0;
        }
        return chunk >= atlas.chunkCount;
    }

private:
    const AtlasText& atlas;
    int32_t chunk = 0;
    size_t pos = 0;
};

}

size_t atlasTextBytes(const AtlasText& atlas)
{
    if (atlas.width < 0 || atlas.height < 0 || atlas.channels < 1)
        return 0;
    return static_cast<size_t>(atlas.width) * static_cast<size_t>(atlas.height) * static_cast<size_t>(atlas.channels);
}

bool decodeAtlasText(const AtlasText& atlas, unsigned char* bytes)
{
    if (atlas.width < 0 || atlas.height < 0 || atlas.channels < 1 || atlas.chunkCount < 0)
        return false;
    const size_t size = atlasTextBytes(atlas);
    DigitReader reader(atlas);
    const int paletteSize = reader.number(2);
    if (paletteSize < 0 || paletteSize > 256)
        return false;
    std::array<unsigned char, 256> palette{};
    for (int i = 0; i < paletteSize; ++i) {
        const int value = reader.number(2);
        if (value < 0 || value > 255)
            return false;
        palette[static_cast<size_t>(i)] = static_cast<unsigned char>(value);
    }

    size_t filled = 0;
    while (filled < size) {
        const int symbol = reader.next();
        if (symbol < 0)
            return false;
        int index = symbol;
        size_t count = 1;
        if (symbol >= firstRun) {
            index = (symbol - firstRun) / runSymbols;
            const int r = (symbol - firstRun) % runSymbols;
            if (r < shortRuns) {
                count = static_cast<size_t>(r + 2);
            } else {
                const int extra = reader.number(r == shortRuns ? 1 : 2);
                if (extra < 0)
                    return false;
                count = static_cast<size_t>((r == shortRuns ? oneDigitRun : twoDigitRun) + extra);
            }
        } else if (symbol >= firstEscape) {
            const int d = reader.next();
            if (d < 0)
                return false;
            index = directLiterals + (symbol - firstEscape) * base + d;
        }
        if (index >= paletteSize || count > size - filled)
            return false;
        std::fill_n(bytes + filled, count, palette[static_cast<size_t>(index)]);
        filled += count;
    }
    return reader.atEnd();
}
