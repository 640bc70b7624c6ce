// Unit names compare without regard to case: by their lower-case form.
#pragma once

#include <zorpa/ZorpaString.h>

#include <string>

inline std::string imodelLowered(std::string text)
{
    ZorpaMakeLower(text);
    return text;
}
