// Atlas source: what fontgen writes into the generated sources of
// src/gpu/atlas/: a font's copyright notice as a comment, and an atlas as atlas text
// (src/gpu/atlas_text.h) in string literals of sane size.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H

#include "gpu/atlas_encoder.h"

#include <cstdio>
#include <string>
#include <vector>

// The font's own copyright notice (name 0), which must travel with anything made from it.
// Windows names are UTF-16BE; the notices are ASCII, so the high bytes are dropped.
inline std::string copyrightNotice(FT_Face face) {
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != 0) continue;
        std::string text;
        const bool wide = name.platform_id == 0 || name.platform_id == 3;
        for (FT_UInt k = wide ? 1 : 0; k < name.string_len; k += wide ? 2 : 1) {
            const char c = static_cast<char>(name.string[k]);
            if (c == '\n' || c == '\r') text += "\n//     ";
            else if (c >= 32 && c < 127) text += c;
        }
        return text;
    }
    return "(no copyright notice in the font file)";
}

// The atlas as atlas text of `channels` bytes a texel, in literals of at most 80 lines of 96
// characters.
inline void writeAtlasText(FILE* out, const char* name, const char* widthName, const char* heightName, int channels,
                           const std::vector<unsigned char>& atlas) {
    constexpr size_t lineChars = 96;
    constexpr size_t chunkChars = lineChars * 80;
    const std::string text = encodeAtlasText(atlas.data(), atlas.size());
    const size_t chunks = (text.size() + chunkChars - 1) / chunkChars;
    std::fprintf(out, "// %zu characters of atlas text (gpu/atlas_text.h) in %zu literals.\n", text.size(), chunks);
    std::fprintf(out, "namespace {\nconst char* const atlasChunks[%zu] = {", chunks);
    for (size_t i = 0; i < text.size(); i += lineChars)
        std::fprintf(out, "%s\n    \"%s\"", i > 0 && i % chunkChars == 0 ? "," : "", text.substr(i, lineChars).c_str());
    std::fprintf(out, ",\n};\n}\n\n");
    std::fprintf(out, "const AtlasText %s = {%s, %s, %d, atlasChunks, %zu};\n", name, widthName, heightName, channels,
                 chunks);
}
