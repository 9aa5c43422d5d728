// emojigen: draws the show's colour emoji from a colour bitmap font (Noto Color Emoji, whose
// CBDT pictures FreeType gives as premultiplied BGRA) into the embedded emoji tables: their
// code points, one box each in the font's layout units, and a premultiplied RGBA atlas written
// as atlas text of four channels (src/gpu/atlas_text.h), like the font's own atlases.
//
// Rerun (needs libfreetype-dev and fonts-noto-color-emoji: scripts/install-deps.sh --tools):
//     make -C tools/fontgen
// which builds this program into build/fontgen/ and runs
//     emojigen /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf 26 src/gpu/atlas/emoji_small.cpp
//     emojigen /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf 26 src/gpu/atlas/emoji_large.cpp 4
// The second writes the large face's pictures, 4 times the size in atlas pixels, in the same
// boxes (each number 4 times the small one), so a string lays out alike with either face.
//
// The font has one strike (136 x 128 at 109 pixels per em), whose pictures span the font's
// whole line, ascent to descent. Each is scaled as a whole to the line's height (26 units,
// the show's font line height), with a Mitchell-Netravali filter (B = C = 1/3) over
// premultiplied texels, so its edges fade to transparent without a dark fringe. Its box is
// the picture's width rounded up to whole units with the picture centred in it; the box
// stands on the baseline (the pictures' ink ends just above their bottom row) and advances by
// its width. Boxes sit in a grid with a blank texel between them, for linear filtering.
#include "atlas_source.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Christmas, greetings, food and drink, and the faces and hands people send with them.
const int emojiSet[] = {
    0x1F384, 0x1F385, 0x1F936, 0x26C4, 0x2603, 0x2744, 0x1F381, 0x2B50, 0x1F31F, 0x2728, 0x1F514, 0x1F56F,
    0x1F98C, 0x1F36A, 0x1F95B, 0x1F377, 0x1F942, 0x1F37E, 0x1F389, 0x1F38A, 0x1F3B6, 0x1F9E6, 0x1F9E3, 0x1F3E0,
    0x2764, 0x1F496, 0x1F60A, 0x1F600, 0x1F602, 0x1F970, 0x1F618, 0x1F60D, 0x1F44D, 0x1F64F, 0x1F44B, 0x1F917,
};

constexpr int smallAtlasWidth = 256;
constexpr int minAtlasHeight = 64;

// A picture as the font gives it: premultiplied RGBA, 0-255, top row first.
struct Picture {
    int code = 0;
    int width = 0, height = 0;
    std::vector<float> texels;
};

bool load(FT_Face face, int code, Picture& picture) {
    const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_COLOR) != 0) return false;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA) return false;
    picture.code = code;
    picture.width = static_cast<int>(bitmap.width);
    picture.height = static_cast<int>(bitmap.rows);
    picture.texels.resize(static_cast<size_t>(picture.width * picture.height * 4));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char* bgra = bitmap.buffer + y * bitmap.pitch + x * 4;
            float* rgba = &picture.texels[static_cast<size_t>((y * picture.width + x) * 4)];
            rgba[0] = bgra[2];
            rgba[1] = bgra[1];
            rgba[2] = bgra[0];
            rgba[3] = bgra[3];
        }
    return true;
}

double mitchell(double x) {
    constexpr double b = 1.0 / 3.0, c = 1.0 / 3.0;
    x = std::fabs(x);
    if (x < 1.0) return ((12 - 9 * b - 6 * c) * x * x * x + (-18 + 12 * b + 6 * c) * x * x + (6 - 2 * b)) / 6;
    if (x < 2.0)
        return ((-b - 6 * c) * x * x * x + (6 * b + 30 * c) * x * x + (-12 * b - 48 * c) * x + (8 * b + 24 * c)) / 6;
    return 0.0;
}

// The source samples each destination sample reads, and how much of each: destination texel
// d covers source [(d - offset) / factor, (d + 1 - offset) / factor); the kernel is widened by
// the reduction so every source texel counts. Samples past the picture are transparent.
struct Taps {
    int first = 0;
    std::vector<double> weights;
};

std::vector<Taps> tapsFor(int destSize, int sourceSize, double factor, double offset) {
    const double widen = std::max(1.0, 1.0 / factor);
    std::vector<Taps> all(static_cast<size_t>(destSize));
    for (int d = 0; d < destSize; ++d) {
        const double centre = (d + 0.5 - offset) / factor;
        const int first = static_cast<int>(std::floor(centre - 2 * widen));
        const int last = static_cast<int>(std::ceil(centre + 2 * widen));
        double sum = 0.0;
        Taps& taps = all[static_cast<size_t>(d)];
        taps.first = std::max(first, 0);
        for (int i = first; i <= last; ++i) {
            const double w = mitchell((i + 0.5 - centre) / widen);
            sum += w;
            if (i >= 0 && i < sourceSize) taps.weights.push_back(w);
        }
        for (double& w : taps.weights) w /= sum;
    }
    return all;
}

// The picture scaled by `factor`, `offsetX` texels from the left of a width x height box it
// fills from top to bottom; premultiplied bytes, each colour at most its alpha.
std::vector<unsigned char> scaled(const Picture& picture, int width, int height, double factor, double offsetX) {
    const std::vector<Taps> across = tapsFor(width, picture.width, factor, offsetX);
    const std::vector<Taps> down = tapsFor(height, picture.height, factor, 0.0);
    std::vector<double> rows(static_cast<size_t>(width * picture.height * 4), 0.0);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < width; ++x) {
            const Taps& taps = across[static_cast<size_t>(x)];
            for (size_t k = 0; k < taps.weights.size(); ++k)
                for (int c = 0; c < 4; ++c)
                    rows[static_cast<size_t>((y * width + x) * 4 + c)] +=
                        taps.weights[k] *
                        picture.texels[static_cast<size_t>((y * picture.width + taps.first + static_cast<int>(k)) * 4 + c)];
        }
    std::vector<unsigned char> out(static_cast<size_t>(width * height * 4));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Taps& taps = down[static_cast<size_t>(y)];
            double rgba[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < taps.weights.size(); ++k)
                for (int c = 0; c < 4; ++c)
                    rgba[c] += taps.weights[k] * rows[static_cast<size_t>(((taps.first + static_cast<int>(k)) * width + x) * 4 + c)];
            // The filter's negative lobes may overshoot; premultiplied colour never exceeds its alpha.
            const long alpha = std::clamp(std::lround(rgba[3]), 0L, 255L);
            unsigned char* texel = &out[static_cast<size_t>((y * width + x) * 4)];
            for (int c = 0; c < 3; ++c) texel[c] = static_cast<unsigned char>(std::clamp(std::lround(rgba[c]), 0L, alpha));
            texel[3] = static_cast<unsigned char>(alpha);
        }
    return out;
}

// An emoji's box, as FontGlyph holds it: atlas pixels.
struct Box {
    int code, atlasX, atlasY, offsetX, offsetY, width, height, advance;
};

bool writeSource(const char* path, int scale, const std::string& fontName, const std::string& strike,
                 const std::string& copyright,
                 int lineHeight, const std::vector<Box>& boxes, const std::vector<unsigned char>& atlas,
                 int atlasWidth, int atlasHeight) {
    FILE* out = std::fopen(path, "w");
    if (!out) return false;
    const bool large = scale > 1;
    const char* prefix = large ? "largeEmoji" : "emoji";
    if (large)
        std::fprintf(out,
                     "// Colour emoji, large face: boxes and premultiplied RGBA atlas of the same pictures as\n"
                     "// emoji_small.cpp at %d times the size (%d atlas pixels a line). Generated by tools/fontgen\n"
                     "// (make -C tools/fontgen) from %s, its %s; do not edit, rerun the generator.\n"
                     "// The typeface's notice and licence: emoji_small.cpp.\n"
                     "#include \"gpu/font_tables.h\"\n\n",
                     scale, lineHeight * scale, fontName.c_str(), strike.c_str());
    else
        std::fprintf(out,
                     "// Colour emoji, small face: code points, boxes and premultiplied RGBA atlas, one picture a\n"
                     "// line's height (%d units) tall. Generated by tools/fontgen (make -C tools/fontgen) from\n"
                     "// %s, its %s; do not edit, rerun the generator.\n"
                     "// The typeface:\n//     %s\n"
                     "// It is licensed under the SIL Open Font License, Version 1.1 (tools/fontgen/OFL.txt).\n"
                     "#include \"gpu/font_tables.h\"\n\n",
                     lineHeight, fontName.c_str(), strike.c_str(), copyright.c_str());
    if (!large) {
        std::fprintf(out, "const int32_t emojiCount = %zu;\n\n", boxes.size());
        std::fprintf(out, "const int32_t emojiCodes[%zu] = {", boxes.size());
        for (size_t i = 0; i < boxes.size(); ++i)
            std::fprintf(out, "%s0x%X,", i % 8 == 0 ? "\n    " : " ", static_cast<unsigned>(boxes[i].code));
        std::fprintf(out, "\n};\n\n");
    }
    std::fprintf(out, "// atlasX, atlasY, offsetX, offsetY, width, height, advance: atlas pixels\n");
    std::fprintf(out, "const FontGlyph %sGlyphs[%zu] = {\n", prefix, boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        std::fprintf(out, "    {%d, %d, %d, %d, %d, %d, %d}, // %zu: U+%04X\n", b.atlasX, b.atlasY, b.offsetX, b.offsetY,
                     b.width, b.height, b.advance, i, static_cast<unsigned>(b.code));
    }
    std::fprintf(out, "};\n\n");
    std::fprintf(out, "const int32_t %sAtlasWidth = %d;\n", prefix, atlasWidth);
    std::fprintf(out, "const int32_t %sAtlasHeight = %d;\n\n", prefix, atlasHeight);
    const std::string name = std::string(prefix) + "AtlasText";
    const std::string widthName = std::string(prefix) + "AtlasWidth";
    const std::string heightName = std::string(prefix) + "AtlasHeight";
    writeAtlasText(out, name.c_str(), widthName.c_str(), heightName.c_str(), 4, atlas);
    return std::fclose(out) == 0;
}

int generate(FT_Face face, int lineHeight, int scale, const char* path) {
    std::vector<int> codes(std::begin(emojiSet), std::end(emojiSet));
    std::sort(codes.begin(), codes.end());
    std::vector<Picture> pictures(codes.size());
    for (size_t i = 0; i < codes.size(); ++i) {
        if (!load(face, codes[i], pictures[i])) {
            std::fprintf(stderr, "emojigen: the font has no colour picture for U+%04X\n", codes[i]);
            return 1;
        }
        const Picture& p = pictures[i];
        if (p.width != pictures[0].width || p.height != pictures[0].height) {
            std::fprintf(stderr, "emojigen: U+%04X is %d x %d, unlike the others\n", p.code, p.width, p.height);
            return 1;
        }
    }
    const Picture& first = pictures[0];
    // Boxes in whole units first, so the large face's are exactly scale times the small one's.
    const int widthUnits = (first.width * lineHeight + first.height - 1) / first.height;
    const int width = widthUnits * scale, height = lineHeight * scale;
    const double factor = static_cast<double>(height) / first.height;
    const double offsetX = (width - first.width * factor) / 2.0;

    const int atlasWidth = smallAtlasWidth * scale;
    const int columns = (atlasWidth + 1) / (width + 1);
    const int rows = static_cast<int>((codes.size() + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns));
    const int rowsUsed = rows * (height + 1) - 1;
    int atlasHeight = minAtlasHeight;
    while (atlasHeight < rowsUsed) atlasHeight *= 2;

    std::vector<unsigned char> atlas(static_cast<size_t>(atlasWidth * atlasHeight * 4), 0);
    std::vector<Box> boxes;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        const Box box{codes[i], column * (width + 1), row * (height + 1), 0, height, width, height, width};
        const std::vector<unsigned char> cell = scaled(pictures[i], width, height, factor, offsetX);
        for (int y = 0; y < height; ++y)
            std::copy_n(&cell[static_cast<size_t>(y * width * 4)], width * 4,
                        &atlas[static_cast<size_t>(((box.atlasY + y) * atlasWidth + box.atlasX) * 4)]);
        boxes.push_back(box);
    }
    const std::string fontName = std::string(face->family_name) + " " + face->style_name;
    const std::string strike = std::to_string(first.width) + " x " + std::to_string(first.height) +
                               " strike scaled\n// down with a Mitchell filter";
    if (!writeSource(path, scale, fontName, strike, copyrightNotice(face), lineHeight, boxes, atlas, atlasWidth,
                     atlasHeight)) {
        std::fprintf(stderr, "emojigen: cannot write %s\n", path);
        return 1;
    }
    std::printf("%s: %zu emoji, boxes %d x %d, %d of %d atlas rows used, %zu characters of atlas text\n",
                fontName.c_str(), boxes.size(), width, height, rowsUsed, atlasHeight,
                encodeAtlasText(atlas.data(), atlas.size()).size());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: emojigen <colour emoji font> <line height> <output.cpp> [<large face scale>]\n");
        return 2;
    }
    const int lineHeight = std::atoi(argv[2]);
    const int scale = argc == 5 ? std::atoi(argv[4]) : 1;
    if (lineHeight < 8 || lineHeight > 200 || scale < 1 || scale > 8) {
        std::fprintf(stderr, "emojigen: bad line height %s or scale\n", argv[2]);
        return 2;
    }
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[1], 0, &face) != 0) {
        std::fprintf(stderr, "emojigen: cannot open %s\n", argv[1]);
        return 1;
    }
    // A bitmap font draws only at its strikes' sizes; this one has one.
    if (face->num_fixed_sizes < 1 ||
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>((face->available_sizes[0].y_ppem + 32) >> 6)) != 0) {
        std::fprintf(stderr, "emojigen: %s has no bitmap strike to draw from\n", argv[1]);
        return 1;
    }
    const int status = generate(face, lineHeight, scale, argv[3]);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return status;
}
