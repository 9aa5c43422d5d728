// Count parser: digits read one by one, so that no locale, sign or space slips through, with
// overflow refused before it happens.
#include "app/count_parser.h"

#include <limits>

bool parseCount(std::string_view text, int64_t* value)
{
    if (text.empty())
        return false;
    int64_t number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        const int digit = c - '0';
        if (number > (std::numeric_limits<int64_t>::max() - digit) / 10)
            return false;
        number = number * 10 + digit;
    }
    *value = number;
    return true;
}
