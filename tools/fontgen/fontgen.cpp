// fontgen: rasterises a typeface with FreeType into the show's embedded font tables
// (character map, glyph metrics, code points, 256-wide alpha atlas) and writes them as C++ source,
// the atlas as atlas text (src/gpu/atlas_text.h; the encoder, src/gpu/atlas_encoder.cpp, is
// compiled in).
//
// Rerun (needs libfreetype-dev and fonts-kaushanscript: scripts/install-deps.sh --tools):
//     make -C tools/fontgen
// which builds this program into build/fontgen/ and runs
//     fontgen /usr/share/fonts/opentype/kaushanscript/KaushanScript-Regular.otf 22.5 src/gpu/atlas/font_small.cpp
//     fontgen /usr/share/fonts/opentype/kaushanscript/KaushanScript-Regular.otf 22.5 src/gpu/atlas/font_large.cpp 4
//         src/gpu/atlas/font_large_atlas.cpp
// The second writes the large face for big screens, its glyph table and its atlas in files of
// their own (the page's module carries only the table): the same glyphs rendered at 4 times the
// size, each advancing exactly 4 times its advance at 22.5 px, so a string lays out exactly
// as with the small face; its coverage is rounded to 16 levels (see writeLarge).
// The output is committed, so the normal build never needs FreeType. The same font file,
// size and FreeType version give the same bytes. Then look at the result with
// build/render_font_sample (writes out/font_sample.png).
//
// Layout rules the rest of the program relies on: 95 glyphs for codes 32-126 in a fixed
// order; boxes packed left to right with a 1-pixel gap in rows 26 pixels apart; space
// advances 4; codes 37, 94, 42, 34 and 126 have empty boxes and advance 7. Those come first
// and are placed exactly as they were before the font grew, so the atlas's top 130 rows and
// the first 95 metric rows never change. After them, from row 130, the glyphs for European
// names: Latin-1 Supplement, Latin Extended-A, typographic quotes, dashes and the ellipsis, in
// ascending code point order, each row as tall as its tallest box plus a blank row. A code point the
// typeface lacks is left out and listed on the output.
#include "atlas_source.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int smallAtlasWidth = 256;
int atlasWidth = smallAtlasWidth; // the large face's is wider by its scale
constexpr int minAtlasHeight = 256;
int maxAtlasHeight = 1024;
constexpr int rowPitch = 26;  // also the line height
constexpr int usedRows = 126; // rows the ASCII glyphs are meant to fill
constexpr int asciiGlyphCount = 95;
constexpr int extraTop = 5 * rowPitch; // first row of the glyphs beyond ASCII
constexpr int spaceAdvance = 4;
constexpr int emptyGlyphAdvance = 7;
constexpr int noBreakSpace = 0xA0;  // drawn as a space
constexpr int softHyphen = 0xAD;    // invisible unless a line breaks there, which ours never do

const int punctuationOrder[32] = {33, 64, 35, 36, 37, 94, 38, 42, 40, 41, 45, 95, 61, 43, 92, 124,
                                  91, 123, 93, 125, 59, 58, 34, 39, 44, 60, 46, 62, 47, 63, 96, 126};
const int emptyCodes[5] = {37, 94, 42, 34, 126};

struct Glyph {
    int code = 0;
    int atlasX = 0, atlasY = 0, offsetX = 0, offsetY = 0, width = 0, height = 0, advance = 0;
    std::vector<unsigned char> pixels; // width * height, top row first
};

std::vector<int> glyphOrder() {
    std::vector<int> codes{' '};
    for (int c = '0'; c <= '9'; ++c) codes.push_back(c);
    for (int c = 'a'; c <= 'z'; ++c) codes.push_back(c);
    for (int c = 'A'; c <= 'Z'; ++c) codes.push_back(c);
    codes.insert(codes.end(), std::begin(punctuationOrder), std::end(punctuationOrder));
    return codes;
}

// Code points beyond ASCII, ascending: what names in European languages and their punctuation need.
std::vector<int> extraCodes() {
    std::vector<int> codes;
    for (int c = 0xA0; c <= 0x17F; ++c) codes.push_back(c); // Latin-1 Supplement, Latin Extended-A
    // En and em dash; single and double quotes, low and high; ellipsis; single guillemets.
    for (int c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2026, 0x2039, 0x203A})
        codes.push_back(c);
    return codes;
}

bool isEmptyCode(int code) {
    return code == ' ' || std::find(std::begin(emptyCodes), std::end(emptyCodes), code) != std::end(emptyCodes);
}

// Renders one glyph and trims blank rows and columns so the packed boxes stay tight.
bool rasterise(FT_Face face, Glyph& glyph) {
    if (FT_Load_Char(face, glyph.code, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return bitmap.rows == 0 || bitmap.width == 0;

    const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
    auto at = [&](int x, int y) { return bitmap.buffer[y * bitmap.pitch + x]; };
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (at(x, y) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return true; // blank glyph: empty box
    glyph.width = right - left + 1;
    glyph.height = bottom - top + 1;
    glyph.offsetX = slot->bitmap_left + left;
    glyph.offsetY = slot->bitmap_top - top;
    glyph.pixels.resize(static_cast<size_t>(glyph.width * glyph.height));
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
            glyph.pixels[static_cast<size_t>(y * glyph.width + x)] = at(left + x, top + y);
    return true;
}

// Places glyphs [first, last) row by row from row `top`. With a pitch, rows start that far
// apart and no box may be taller than pitch - 1; with pitch 0, each row is as tall as its
// tallest box plus one blank row. Fails when a box does not fit.
bool pack(std::vector<Glyph>& glyphs, size_t first, size_t last, int top, int pitch, int& rowsUsed) {
    int x = 0, y = top, rowHeight = 0;
    for (size_t i = first; i < last; ++i) {
        Glyph& g = glyphs[i];
        // A blank row under every box keeps linear filtering from reading the row below.
        if ((pitch > 0 && g.height > pitch - 1) || g.width > atlasWidth) {
            std::fprintf(stderr, "fontgen: glyph %d is %d x %d, larger than a row\n", g.code, g.width, g.height);
            return false;
        }
        if (x + g.width > atlasWidth) {
            x = 0;
            y += pitch > 0 ? pitch : rowHeight + 1;
            rowHeight = 0;
        }
        rowHeight = std::max(rowHeight, g.height);
        if (y + g.height > maxAtlasHeight) {
            std::fprintf(stderr, "fontgen: the glyphs do not fit the atlas\n");
            return false;
        }
        g.atlasX = x;
        g.atlasY = y;
        x += g.width + 1;
        rowsUsed = std::max(rowsUsed, y + g.height);
    }
    return true;
}

// A glyph's name in a comment, kept to ASCII so the source reads the same everywhere.
std::string glyphName(int code) {
    if (code == ' ') return "space";
    if (code == '\\') return "backslash";
    if (code < 128) return std::string(1, static_cast<char>(code));
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", code);
    return name;
}

// The glyphs' metrics, one row each, in the form both faces share.
void writeGlyphs(FILE* out, const char* name, const std::vector<Glyph>& glyphs) {
    std::fprintf(out, "const FontGlyph %s[%zu] = {\n", name, glyphs.size());
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        std::fprintf(out, "    {%d, %d, %d, %d, %d, %d, %d}, // %zu: %s\n", g.atlasX, g.atlasY, g.offsetX, g.offsetY,
                     g.width, g.height, g.advance, i, glyphName(g.code).c_str());
    }
    std::fprintf(out, "};\n\n");
}

// Each glyph's pixels copied into its box of a zeroed atlas.
std::vector<unsigned char> atlasOf(const std::vector<Glyph>& glyphs, int atlasHeight) {
    std::vector<unsigned char> atlas(static_cast<size_t>(atlasWidth * atlasHeight), 0);
    for (const Glyph& g : glyphs)
        for (int y = 0; y < g.height; ++y)
            std::copy_n(&g.pixels[static_cast<size_t>(y * g.width)], g.width,
                        &atlas[static_cast<size_t>((g.atlasY + y) * atlasWidth + g.atlasX)]);
    return atlas;
}

bool writeSource(const char* path, const char* fontName, const std::string& copyright, double pixelSize,
                 const std::vector<Glyph>& glyphs, const std::vector<unsigned char>& atlas, int atlasHeight) {
    FILE* out = std::fopen(path, "w");
    if (!out) return false;
    std::fprintf(out,
                 "// Embedded font, small face: character map, glyph metrics, code points and alpha atlas.\n"
                 "// Generated by tools/fontgen (make -C tools/fontgen) from %s at %g px;\n"
                 "// do not edit, rerun the generator.\n"
                 "// The typeface:\n//     %s\n"
                 "// It is licensed under the SIL Open Font License, Version 1.1 (tools/fontgen/OFL.txt).\n"
                 "#include \"gpu/font_tables.h\"\n\n",
                 fontName, pixelSize, copyright.c_str());

    int charMap[128];
    std::fill(std::begin(charMap), std::end(charMap), -1);
    for (size_t i = 0; i < glyphs.size(); ++i)
        if (glyphs[i].code < 128) charMap[glyphs[i].code] = static_cast<int>(i);
    std::fprintf(out, "const int32_t fontCharMap[128] = {");
    for (int c = 0; c < 128; ++c) std::fprintf(out, "%s%d,", c % 16 == 0 ? "\n    " : " ", charMap[c]);
    std::fprintf(out, "\n};\n\n");

    std::fprintf(out, "const int32_t fontGlyphCount = %zu;\n\n", glyphs.size());
    std::fprintf(out, "// atlasX, atlasY, offsetX, offsetY, width, height, advance\n");
    writeGlyphs(out, "fontGlyphs", glyphs);

    std::fprintf(out, "const int32_t fontGlyphCodes[%zu] = {", glyphs.size());
    for (size_t i = 0; i < glyphs.size(); ++i)
        std::fprintf(out, "%s%d,", i % 12 == 0 ? "\n    " : " ", glyphs[i].code);
    std::fprintf(out, "\n};\n\n");

    std::fprintf(out, "const int32_t fontAtlasWidth = %d;\n", atlasWidth);
    std::fprintf(out, "const int32_t fontAtlasHeight = %d;\n", atlasHeight);
    std::fprintf(out, "const int32_t fontLineHeight = %d;\n\n", rowPitch);
    writeAtlasText(out, "fontAtlasText", "fontAtlasWidth", "fontAtlasHeight", 1, atlas);
    return std::fclose(out) == 0;
}

bool writeLargeSource(const char* path, const char* atlasPath, const char* fontName, double pixelSize, int scale,
                      const std::vector<Glyph>& glyphs, const std::vector<unsigned char>& atlas, int atlasHeight) {
    FILE* out = std::fopen(path, "w");
    if (!out) return false;
    std::fprintf(out,
                 "// Embedded font, large face: glyph metrics of the same glyphs as font_small.cpp at %d times\n"
                 "// the size; its atlas is in font_large_atlas.cpp. Generated by tools/fontgen (make -C tools/fontgen)\n"
                 "// from %s at %g px (advances from %g px); do not edit, rerun the generator.\n"
                 "// The typeface's notice and licence: font_small.cpp.\n"
                 "#include \"gpu/font_tables.h\"\n\n",
                 scale, fontName, pixelSize * scale, pixelSize);
    std::fprintf(out, "const int32_t largeFontScale = %d;\n", scale);
    std::fprintf(out, "const int32_t largeFontAtlasWidth = %d;\n", atlasWidth);
    std::fprintf(out, "const int32_t largeFontAtlasHeight = %d;\n\n", atlasHeight);
    std::fprintf(out, "// atlasX, atlasY, offsetX, offsetY, width, height, advance: atlas pixels\n");
    writeGlyphs(out, "largeFontGlyphs", glyphs);
    if (std::fclose(out) != 0) return false;

    // The atlas apart: the desktop links it, the page fetches it as an image made from it.
    out = std::fopen(atlasPath, "w");
    if (!out) return false;
    std::fprintf(out,
                 "// Embedded font, large face: the alpha atlas of font_large.cpp's glyphs, coverage in 16 levels.\n"
                 "// Generated by tools/fontgen (make -C tools/fontgen) from %s at %g px; do not edit,\n"
                 "// rerun the generator. The typeface's notice and licence: font_small.cpp.\n"
                 "#include \"gpu/font_tables.h\"\n\n",
                 fontName, pixelSize * scale);
    writeAtlasText(out, "largeFontAtlasText", "largeFontAtlasWidth", "largeFontAtlasHeight", 1, atlas);
    return std::fclose(out) == 0;
}

// Renders the glyphs again at scale times the size; each keeps scale times its advance at the
// small size, so layouts agree exactly. Packed in rows of the wider atlas from the top. The
// coverage is rounded to 16 levels (level * 17), as this face has always been kept: 178 KB of
// atlas text instead of 292 KB.
int writeLarge(FT_Face face, const std::string& fontName, double pixelSize, int scale, std::vector<Glyph>& glyphs,
               const char* path, const char* atlasPath) {
    atlasWidth = smallAtlasWidth * scale;
    maxAtlasHeight *= scale;
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(pixelSize * scale * 64)), 72, 72);
    for (Glyph& g : glyphs) {
        const int advance = g.advance * scale;
        if (g.width > 0 && !rasterise(face, g)) {
            std::fprintf(stderr, "fontgen: cannot render code point U+%04X\n", g.code);
            return 1;
        }
        g.advance = advance;
        for (unsigned char& p : g.pixels) p = static_cast<unsigned char>((p * 15 + 127) / 255 * 17);
    }
    int rowsUsed = 0;
    if (!pack(glyphs, 0, glyphs.size(), 0, 0, rowsUsed)) return 1;
    int atlasHeight = minAtlasHeight;
    while (atlasHeight < rowsUsed) atlasHeight *= 2;
    const std::vector<unsigned char> atlas = atlasOf(glyphs, atlasHeight);
    if (!writeLargeSource(path, atlasPath, fontName.c_str(), pixelSize, scale, glyphs, atlas, atlasHeight)) {
        std::fprintf(stderr, "fontgen: cannot write %s or %s\n", path, atlasPath);
        return 1;
    }
    std::printf("%s at %g px, large face: %zu glyphs, %d of %d atlas rows used, %zu characters of atlas text\n",
                fontName.c_str(), pixelSize * scale, glyphs.size(), rowsUsed, atlasHeight,
                encodeAtlasText(atlas.data(), atlas.size()).size());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 6) {
        std::fprintf(stderr, "usage: fontgen <font file> <pixel size> <output.cpp> [<large face scale> <atlas output.cpp>]\n");
        return 2;
    }
    const int scale = argc == 6 ? std::atoi(argv[4]) : 1;
    if (scale < 1 || scale > 8) {
        std::fprintf(stderr, "fontgen: bad scale %s\n", argv[4]);
        return 2;
    }
    const char* fontPath = argv[1];
    const double pixelSize = std::atof(argv[2]);
    if (!(pixelSize > 0 && pixelSize <= 200)) {
        std::fprintf(stderr, "fontgen: bad pixel size %s\n", argv[2]);
        return 2;
    }

    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, fontPath, 0, &face) != 0) {
        std::fprintf(stderr, "fontgen: cannot open %s\n", fontPath);
        return 1;
    }
    // Sizes in 1/64 pixel: at 72 dpi one point is one pixel.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(pixelSize * 64)), 72, 72);

    std::vector<Glyph> glyphs;
    for (int code : glyphOrder()) {
        Glyph g;
        g.code = code;
        if (isEmptyCode(code)) {
            g.advance = code == ' ' ? spaceAdvance : emptyGlyphAdvance;
        } else if (!rasterise(face, g)) {
            std::fprintf(stderr, "fontgen: cannot render code %d\n", code);
            return 1;
        }
        glyphs.push_back(std::move(g));
    }
    if (glyphs.size() != asciiGlyphCount) return 1;

    std::string missing;
    for (int code : extraCodes()) {
        Glyph g;
        g.code = code;
        if (code == noBreakSpace) {
            g.advance = spaceAdvance;
        } else if (code == softHyphen) {
            g.advance = 0;
        } else if (FT_Get_Char_Index(face, static_cast<FT_ULong>(code)) == 0) {
            char name[16];
            std::snprintf(name, sizeof name, " U+%04X", code);
            missing += name;
            continue;
        } else if (!rasterise(face, g)) {
            std::fprintf(stderr, "fontgen: cannot render code point U+%04X\n", code);
            return 1;
        }
        glyphs.push_back(std::move(g));
    }

    const std::string fontName = std::string(face->family_name) + " " + face->style_name;
    if (scale > 1) {
        const int status = writeLarge(face, fontName, pixelSize, scale, glyphs, argv[3], argv[5]);
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        return status;
    }

    int rowsUsed = 0;
    if (!pack(glyphs, 0, asciiGlyphCount, 0, rowPitch, rowsUsed)) return 1;
    if (rowsUsed > usedRows)
        std::fprintf(stderr, "fontgen: warning: %d atlas rows used, more than %d\n", rowsUsed, usedRows);
    if (!pack(glyphs, asciiGlyphCount, glyphs.size(), extraTop, 0, rowsUsed)) return 1;
    int atlasHeight = minAtlasHeight;
    while (atlasHeight < rowsUsed) atlasHeight *= 2;

    const std::vector<unsigned char> atlas = atlasOf(glyphs, atlasHeight);
    if (!writeSource(argv[3], fontName.c_str(), copyrightNotice(face), pixelSize, glyphs, atlas, atlasHeight)) {
        std::fprintf(stderr, "fontgen: cannot write %s\n", argv[3]);
        return 1;
    }
    int maxHeight = 0, totalAdvance = 0;
    for (const Glyph& g : glyphs) maxHeight = std::max(maxHeight, g.height);
    for (int i = 11; i <= 36; ++i) totalAdvance += glyphs[static_cast<size_t>(i)].advance;
    std::printf("%s at %g px: %zu glyphs, %d of %d atlas rows used, tallest glyph %d, mean lowercase advance %.1f\n",
                fontName.c_str(), pixelSize, glyphs.size(), rowsUsed, atlasHeight, maxHeight, totalAdvance / 26.0);
    if (!missing.empty()) std::printf("not in the typeface, left out:%s\n", missing.c_str());
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return 0;
}
