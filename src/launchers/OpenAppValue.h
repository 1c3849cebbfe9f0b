#pragma once
// How a command line or a caption is written to setting.ini so that it reads back as it was.
//
// The file's reader removes one pair of matching quotes around a whole value (the
// private-profile rule), so a command line such as '/opt/My Apps/run' would come back
// without the quotes that keep it one word. Such a value gets one more pair, which the
// reader takes away again.

#include <string>
#include <string_view>

namespace dwell {

inline std::string storedValue(std::string_view value)
{
    const bool wrapped = value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
                         && value.back() == value.front();
    if (!wrapped)
        return std::string(value);
    return '"' + std::string(value) + '"';
}

}  // namespace dwell
