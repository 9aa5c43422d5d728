// Atlas encoder: writes bytes as atlas text (atlas_text.h), for the generators in tools/ and the
// tests; the program itself only decodes.
#pragma once

#include <cstddef>
#include <string>

// The atlas text of `size` bytes, as one string. The same bytes always give the same text.
std::string encodeAtlasText(const unsigned char* bytes, size_t size);
