#include "settings/IniText.h"

#include "base/Ascii.h"
#include "base/Utf8.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <stdexcept>

namespace dwell::initext {

namespace {

enum class Encoding { Utf8, Cp874 };

constexpr std::string_view Bom = "\xEF\xBB\xBF";
constexpr std::string_view Blanks = " \t\r\v\f";
constexpr char32_t Replacement = 0xFFFD;

// The bytes 0x80..0x9F of code page 874; zero where the code page defines no character.
// 0xA0 is the no-break space, and 0xA1..0xFB follow the Thai block with the gaps it has.
constexpr char32_t Cp874High[32] = {
    0x20AC, 0,      0,      0,      0,      0x2026, 0,      0,       // 0x80
    0,      0,      0,      0,      0,      0,      0,      0,       // 0x88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0,      0,      0,      0,      0,      0,      0,      0,       // 0x98
};

char32_t cp874Char(unsigned char b)
{
    if (b < 0x80)
        return b;
    if (b < 0xA0)
        return Cp874High[b - 0x80];
    if (b == 0xA0)
        return 0x00A0;
    if ((b >= 0xA1 && b <= 0xDA) || (b >= 0xDF && b <= 0xFB))
        return 0x0E00 + (b - 0xA0);
    return 0;
}

// s with every invalid UTF-8 byte replaced by U+FFFD.
std::string sanitizeUtf8(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    while (!s.empty()) {
        char32_t c;
        const std::size_t len = utf8::decodeOne(s, c);
        if (len == 0) {
            utf8::append(out, Replacement);
            s.remove_prefix(1);
        } else {
            out.append(s.substr(0, len));
            s.remove_prefix(len);
        }
    }
    return out;
}

bool isAscii(std::string_view s)
{
    for (char ch : s)
        if (static_cast<unsigned char>(ch) >= 0x80)
            return false;
    return true;
}

std::string_view trim(std::string_view s)
{
    const auto first = s.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(Blanks) - first + 1);
}

std::string decode(std::string_view bytes, Encoding enc)
{
    return enc == Encoding::Utf8 ? std::string(bytes) : cp874ToUtf8(bytes);
}

std::optional<std::string> encode(std::string_view utf8, Encoding enc)
{
    if (enc == Encoding::Utf8)
        return std::string(utf8);
    return utf8ToCp874(utf8);
}

struct Line {
    std::size_t offset;     // where the line starts in the file
    std::string_view text;  // the line without its ending
    std::string_view eol;   // "\n", "\r\n", or empty for a last line without one
};

std::vector<Line> splitLines(std::string_view file)
{
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < file.size()) {
        const std::size_t lf = file.find('\n', pos);
        Line line{pos, {}, {}};
        if (lf == std::string_view::npos) {
            line.text = file.substr(pos);
            pos = file.size();
        } else {
            std::size_t end = lf;
            if (end > pos && file[end - 1] == '\r')
                --end;
            line.text = file.substr(pos, end - pos);
            line.eol = file.substr(end, lf + 1 - end);
            pos = lf + 1;
        }
        lines.push_back(line);
    }
    return lines;
}

enum class Kind { Other, Section, Key };

struct Parsed {
    Kind kind = Kind::Other;
    std::string name;            // decoded, trimmed
    std::string_view value;      // raw bytes, trimmed (keys only)
    std::size_t valueStart = 0;  // where the value starts in the line's text (keys only)
};

Parsed parseLine(const Line& line, Encoding enc)
{
    std::string_view text = line.text;
    std::size_t skipped = 0;
    if (line.offset == 0 && enc == Encoding::Utf8 && text.starts_with(Bom))
        skipped = Bom.size();
    text.remove_prefix(skipped);

    Parsed p;
    const std::string_view body = trim(text);
    if (body.starts_with('[')) {
        const std::size_t close = body.rfind(']');
        if (close != std::string_view::npos && close > 0) {
            p.kind = Kind::Section;
            p.name = decode(trim(body.substr(1, close - 1)), enc);
            return p;
        }
    }
    const std::size_t eq = text.find('=');
    if (eq != std::string_view::npos) {
        p.kind = Kind::Key;
        p.name = decode(trim(text.substr(0, eq)), enc);
        const std::string_view after = text.substr(eq + 1);
        p.value = trim(after);
        // A new value goes where the old one stood, so "Delay Click = 5" becomes
        // "Delay Click = 6" and the blanks after '=' stay as they were.
        p.valueStart = skipped + eq + 1 + std::min(after.find_first_not_of(Blanks), after.size());
    }
    return p;
}

// Where a key sits: the line index of its section (npos when missing), the end of that
// section (the next section's line or the line count), and the key's line (npos).
struct Location {
    std::size_t section = std::string_view::npos;
    std::size_t sectionEnd = 0;
    std::size_t key = std::string_view::npos;
    Parsed keyLine;
};

Location locate(const std::vector<Line>& lines, Encoding enc, std::string_view section,
                std::string_view key)
{
    Location loc;
    loc.sectionEnd = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Parsed p = parseLine(lines[i], enc);
        if (p.kind == Kind::Section) {
            if (loc.section != std::string_view::npos) {
                loc.sectionEnd = i;
                break;
            }
            if (ascii::equalsIgnoringCase(p.name, section))
                loc.section = i;
        } else if (p.kind == Kind::Key && loc.section != std::string_view::npos
                   && loc.key == std::string_view::npos && ascii::equalsIgnoringCase(p.name, key)) {
            loc.key = i;
            loc.keyLine = std::move(p);
        }
    }
    return loc;
}

Encoding detect(std::string_view file)
{
    return isValidUtf8(file) ? Encoding::Utf8 : Encoding::Cp874;
}

// The file with the key set, in the given encoding; nothing when the new text cannot be
// written in it.
std::optional<std::string> edit(std::string_view file, Encoding enc, std::string_view section,
                                std::string_view key, std::string_view value)
{
    const auto encValue = encode(value, enc);
    const auto encKey = encode(key, enc);
    const auto encSection = encode(section, enc);
    if (!encValue || !encKey || !encSection)
        return std::nullopt;

    const std::vector<Line> lines = splitLines(file);
    const std::string_view eol =
        (!lines.empty() && !lines.front().eol.empty()) ? lines.front().eol : "\n";
    const Location loc = locate(lines, enc, section, key);
    const std::string keyLine = *encKey + "=" + *encValue;

    std::string out;
    out.reserve(file.size() + keyLine.size() + encSection->size() + 8);
    if (loc.key != std::string_view::npos) {
        const Line& line = lines[loc.key];
        out.append(file.substr(0, line.offset + loc.keyLine.valueStart));
        out.append(*encValue);
        out.append(file.substr(line.offset + line.text.size()));
    } else if (loc.section != std::string_view::npos) {
        std::size_t after = loc.section;
        for (std::size_t i = loc.section + 1; i < loc.sectionEnd; ++i)
            if (!trim(lines[i].text).empty())
                after = i;
        const Line& line = lines[after];
        const std::size_t cut = line.offset + line.text.size() + line.eol.size();
        out.append(file.substr(0, cut));
        if (line.eol.empty())
            out.append(eol);
        out.append(keyLine);
        out.append(eol);
        out.append(file.substr(cut));
    } else {
        out.append(file);
        if (!file.empty() && file.back() != '\n')
            out.append(eol);
        out.append("[").append(*encSection).append("]").append(eol);
        out.append(keyLine).append(eol);
    }
    return out;
}

void checkName(std::string_view name, const char* what)
{
    if (name.empty())
        throw std::invalid_argument(std::string("empty ") + what + " name");
    if (name.find_first_of("\r\n") != std::string_view::npos)
        throw std::invalid_argument(std::string(what) + " name holds a line break");
    if (!isValidUtf8(name))
        throw std::invalid_argument(std::string(what) + " name is not UTF-8");
}

}  // namespace

bool isValidUtf8(std::string_view bytes)
{
    while (!bytes.empty()) {
        char32_t c;
        const std::size_t len = utf8::decodeOne(bytes, c);
        if (len == 0)
            return false;
        bytes.remove_prefix(len);
    }
    return true;
}

std::string cp874ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() * 3);
    for (char ch : bytes) {
        const char32_t c = cp874Char(static_cast<unsigned char>(ch));
        utf8::append(out, c == 0 && ch != 0 ? Replacement : c);
    }
    return out;
}

std::optional<std::string> utf8ToCp874(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        char32_t c;
        const std::size_t len = utf8::decodeOne(text, c);
        if (len == 0)
            return std::nullopt;
        text.remove_prefix(len);
        if (c < 0x80) {
            out += char(c);
            continue;
        }
        bool found = false;
        for (unsigned b = 0x80; b <= 0xFF && !found; ++b) {
            if (cp874Char(static_cast<unsigned char>(b)) == c) {
                out += char(b);
                found = true;
            }
        }
        if (!found)
            return std::nullopt;
    }
    return out;
}

std::optional<std::string> readValue(std::string_view file, std::string_view section,
                                     std::string_view key)
{
    const Encoding enc = detect(file);
    const Location loc = locate(splitLines(file), enc, trim(section), trim(key));
    if (loc.key == std::string_view::npos)
        return std::nullopt;

    std::string_view raw = loc.keyLine.value;
    if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') && raw.back() == raw.front())
        raw = raw.substr(1, raw.size() - 2);
    std::string value = decode(raw, enc);

    // Cut at a character boundary: the value is valid UTF-8 here.
    value.resize(utf8::firstChars(value, MaxValueChars).size());
    return value;
}

std::string writeValue(std::string_view file, std::string_view section, std::string_view key,
                       std::string_view value)
{
    section = trim(section);
    key = trim(key);
    checkName(section, "section");
    checkName(key, "key");
    if (key.find('=') != std::string_view::npos || key.starts_with('['))
        throw std::invalid_argument("key name cannot be written: " + std::string(key));

    // Blanks around the value are dropped as reading would drop them anyway; this way
    // writing the same value twice gives the same file.
    const std::string line = sanitizeUtf8(trim(value.substr(0, value.find_first_of("\r\n"))));

    if (detect(file) == Encoding::Cp874) {
        const auto kept = edit(file, Encoding::Cp874, section, key, line);
        // The edited file must still read as CP874: it stays so while some byte in it is no
        // UTF-8, or when nothing in it is beyond ASCII.
        if (kept && (!isValidUtf8(*kept) || isAscii(*kept)))
            return *kept;
        return *edit(cp874ToUtf8(file), Encoding::Utf8, section, key, line);
    }
    return *edit(file, Encoding::Utf8, section, key, line);
}

std::vector<KeyEntry> listKeys(std::string_view file)
{
    const Encoding enc = detect(file);
    std::vector<KeyEntry> keys;
    std::optional<std::string> section;
    for (const Line& line : splitLines(file)) {
        Parsed p = parseLine(line, enc);
        if (p.kind == Kind::Section)
            section = std::move(p.name);
        else if (p.kind == Kind::Key && section)
            keys.push_back({*section, std::move(p.name)});
    }
    return keys;
}

std::optional<int> parseInteger(std::string_view text)
{
    int base = 10;
    bool negative = false;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.starts_with('$')) {
        base = 16;
        text.remove_prefix(1);
    } else if (text.starts_with('+') || text.starts_with('-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // from_chars on an unsigned type takes digits only: no sign, no prefix, no blanks.
    std::uint64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    const std::uint64_t limit = negative ? std::uint64_t(INT_MAX) + 1 : std::uint64_t(INT_MAX);
    if (magnitude > limit)
        return std::nullopt;
    return negative ? int(-std::int64_t(magnitude)) : int(magnitude);
}

}  // namespace dwell::initext
