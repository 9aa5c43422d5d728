// font_atlas_image: writes the large face's atlas, decoded from the program's own atlas text, as
// an 8-bit RGBA PAM image whose alpha is the coverage, for the page to fetch as lossless WebP
// and upload as an alpha texture (web/Makefile). The colour channels repeat the coverage: the
// upload ignores them, and so the WebP is smallest. Built by the web build with the host's
// compiler.
//     font_atlas_image OUT.pam
#include "gpu/large_font_atlas.h"
#include "gpu/font_tables.h"

#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: font_atlas_image OUT.pam\n");
        return 2;
    }
    const std::vector<unsigned char> coverage = decodeLargeFontAtlas();
    if (coverage.empty()) {
        std::fprintf(stderr, "font_atlas_image: the large face's atlas text does not decode\n");
        return 1;
    }
    std::vector<unsigned char> rgba(coverage.size() * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = coverage[i / 4];
    FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::fprintf(stderr, "font_atlas_image: cannot write %s\n", argv[1]);
        return 1;
    }
    std::fprintf(out, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n", largeFontAtlasWidth,
                 largeFontAtlasHeight);
    const bool written = std::fwrite(rgba.data(), 1, rgba.size(), out) == rgba.size();
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "font_atlas_image: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
