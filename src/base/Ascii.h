#pragma once
// ASCII-only case rules: names in the settings file and key names in braces are matched
// without regard to case, but only for the Latin letters, as the original rules do.

#include <cstddef>
#include <string_view>

namespace dwell::ascii {

constexpr char32_t toUpper(char32_t c)
{
    return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
}

constexpr bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (toUpper(static_cast<unsigned char>(a[i])) != toUpper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace dwell::ascii
