// Large font atlas: the large face's coverage decoded from the atlas text embedded in the
// program (font_large_atlas.cpp), with no GL: for the desktop's texture (large_font_texture.h)
// and for the tool that writes it as the image the page fetches instead (tools/font_atlas_image).
#pragma once

#include <vector>

// largeFontAtlasWidth × largeFontAtlasHeight bytes of coverage, top row first; empty when the
// text does not decode to one of that size and one channel.
std::vector<unsigned char> decodeLargeFontAtlas();
