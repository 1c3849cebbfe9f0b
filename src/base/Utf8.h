#pragma once
// UTF-8 as every layer reads and writes it: the settings file, key sequences, window titles.

#include <cstddef>
#include <string>
#include <string_view>

namespace dwell::utf8 {

// The length of the valid UTF-8 sequence at the start of s and its character in c; 0 when
// the bytes there are no valid sequence (overlong forms and surrogates included) or s is
// empty.
std::size_t decodeOne(std::string_view s, char32_t& c);
// Appends c as UTF-8; a value beyond U+10FFFF is appended as U+FFFD.
void append(std::string& out, char32_t c);
// The first maxChars characters of a UTF-8 text, cut at a character boundary.
std::string_view firstChars(std::string_view text, std::size_t maxChars);

}  // namespace dwell::utf8
