// Texture files: a PNG or JPEG read from disk into a Texture (the desktop's way; the browser
// decodes its images itself).
#pragma once

#include "gpu/texture.h"

#include <string>

// Reads a PNG or JPEG (told apart by content) into texture, no larger than the GL accepts. On
// false the texture is untouched and `why`, when given, says what is wrong with the file.
bool loadTexture(Texture& texture, const char* path, std::string* why = nullptr);
