#pragma once
// The text of an INI file under the Windows private-profile rules, with no file access, so
// that the rules can be tested and fuzzed on plain byte strings.
//
// Structure: lines end at LF (a CR before it belongs to the line ending). A line whose first
// non-blank character is '[' and that holds a ']' names a section (the text up to the last
// ']', trimmed). Any other line holding '=' is a key: the trimmed text before the first '='
// is its name, the trimmed text after it its value. Everything else (comments, blank lines,
// stray text) is not looked at. Keys before the first section belong to no section.
// Section and key names match without regard to ASCII case, and the first match wins: only
// the first section of a name is searched, and in it the first key of a name.
//
// Encoding: a file that is valid UTF-8 is UTF-8 (a leading byte-order mark is skipped).
// Any other file was written in the Thai code page 874 by the original programs: its names
// and values are decoded from CP874 on reading. A write keeps every other line byte for
// byte; see writeValue for how the encoding of such a file is kept.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dwell::initext {

// The most characters a read value holds, as the original's 2048-character buffer allowed.
inline constexpr std::size_t MaxValueChars = 2047;

// The value of key in section (UTF-8), or nothing when the section or the key is missing.
// The value is trimmed of blanks, a pair of matching quotes around it (' or ") is removed,
// and it is cut to MaxValueChars characters.
std::optional<std::string> readValue(std::string_view file, std::string_view section,
                                     std::string_view key);

// The file with key in section set to value (UTF-8). The first matching key line gets the
// new value after its '='; a missing key is added after the last non-blank line of the
// section; a missing section is added at the end with the key. New lines take the file's
// line ending (that of its first line; LF when it has none). A line break in value ends the
// value there, so a value can never add lines of its own; invalid UTF-8 in it becomes
// U+FFFD, and blanks around it are dropped (reading drops them anyway).
//
// A CP874 file stays CP874 when the new names and value can be written in it; otherwise
// (and in the rare case where the edited bytes would start to pass for UTF-8) the whole
// file is converted to UTF-8 first, so that every line keeps its text and the file never
// mixes two encodings.
//
// Throws std::invalid_argument for names that cannot be written as one line that reads
// back as that name: empty after trimming, holding a line break or invalid UTF-8, or a key
// name holding '=' or starting with '['. The program only ever writes fixed names.
std::string writeValue(std::string_view file, std::string_view section, std::string_view key,
                       std::string_view value);

// One key of the file as readValue would see it (names decoded to UTF-8), in file order.
struct KeyEntry {
    std::string section;
    std::string key;
};
std::vector<KeyEntry> listKeys(std::string_view file);

// The integer a value stands for: "0x1A"/"0X1A" (more than two characters) and "$1A" are
// hexadecimal, anything else must be decimal with an optional sign; nothing when the text is
// no integer or does not fit an int.
std::optional<int> parseInteger(std::string_view text);

bool isValidUtf8(std::string_view bytes);
// CP874 to UTF-8; bytes the code page leaves undefined become U+FFFD.
std::string cp874ToUtf8(std::string_view bytes);
// UTF-8 to CP874, or nothing when a character has no CP874 byte (or the text is invalid).
std::optional<std::string> utf8ToCp874(std::string_view text);

}  // namespace dwell::initext
