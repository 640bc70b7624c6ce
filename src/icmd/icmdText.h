// Texts as the commands compare or show them.
#pragma once

#include <zorpa/ZorpaString.h>

#include <string>
#include <string_view>

// The text in upper case, as the design's unit names are keyed.
inline std::string icmdUpper(std::string_view text)
{
    std::string upper(text);
    ZorpaMakeUpper(upper);
    return upper;
}
