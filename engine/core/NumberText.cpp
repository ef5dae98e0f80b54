/*
 * Both conversions go through a fresh string stream, so "12ab" reads as 12 while "99999999999"
 * fails and gives 0.
 */
#include "engine/core/NumberText.h"

#include <cstdint>
#include <sstream>

std::string IntToString(const int& value)
{
    std::ostringstream stream;
    stream << value;
    if (!stream)
        return std::string();
    return stream.str();
}

int StringToInt(const std::string& text)
{
    std::istringstream stream(text);
    int32_t value = 0;
    stream >> value;
    if (stream.fail())
        return 0;
    return value;
}
