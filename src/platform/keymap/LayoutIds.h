#pragma once
// The XKB layout names and the Windows keyboard layout identifiers the logic names layouts
// by, one table for every platform. Pure data.

#include <string>
#include <string_view>

namespace dwell {

// What an unknown layout answers: an identifier that names no layout the logic knows.
inline constexpr const char* kUnknownLayoutId = "00000000";

// The Windows identifier of an XKB layout ("us" -> "00000409", "th" -> "0000041e"); a
// variant after "+" or "(" is not looked at. kUnknownLayoutId when the table lacks it.
std::string windowsLayoutId(std::string_view xkbLayout);
// The XKB layout of a Windows identifier; empty when the table lacks it.
std::string_view xkbLayoutName(std::string_view windowsId);
// The same for LoadKeyboardLayout: when the table lacks the identifier the log says so.
std::string xkbLayoutToLoad(std::string_view windowsId);

}  // namespace dwell
