// Count parser: a count as a person writes it on a command line or in a link (a frame number, a
// frame count, a term of a frame rate, a side of a size). Pure, so the options, the link and
// their fuzz harnesses share it.
#pragma once

#include <cstdint>
#include <string_view>

// Decimal digits only (no sign, space or exponent), at least one, with a value that fits in
// int64_t; false for anything else. Ranges are each caller's to check.
bool parseCount(std::string_view text, int64_t* value);
