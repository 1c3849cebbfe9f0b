// Fuzzes the settings file's text layer: arbitrary bytes as the file, arbitrary names and
// values, and the promises a write makes checked after every edit.
//
// Input layout (FuzzedDataProvider): section, key and value strings, a switch that reuses a
// name already in the file, then the remaining bytes as the file.

#include "settings/IniText.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

using namespace dwell::initext;

namespace {

[[noreturn]] void fail(const char* what, std::string_view file, std::string_view out)
{
    std::fprintf(
        stderr, "settings_fuzz: %s\n--- file (%zu bytes)\n%.*s\n--- after (%zu bytes)\n%.*s\n",
        what, file.size(), int(file.size()), file.data(), out.size(), int(out.size()), out.data());
    std::abort();
}

#define CHECK(cond, file, out)                                                                     \
    do {                                                                                           \
        if (!(cond))                                                                               \
            fail(#cond, file, out);                                                                \
    } while (0)

std::string_view trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t\r\v\f");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r\v\f") - first + 1);
}

bool sameName(std::string_view a, std::string_view b)
{
    a = trimmed(a);
    b = trimmed(b);
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; };
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

bool isAscii(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

std::size_t charCount(std::string_view utf8)
{
    std::size_t n = 0;
    for (char c : utf8)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// A value that must read back exactly as written: one line, valid UTF-8, nothing that
// reading trims or unquotes, within the length cap.
bool readsBackExactly(std::string_view v)
{
    if (v.find_first_of("\r\n") != std::string_view::npos || !isValidUtf8(v))
        return false;
    if (trimmed(v).size() != v.size())
        return false;
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return false;
    return charCount(v) <= MaxValueChars;
}

std::vector<std::string_view> lines(std::string_view s)
{
    std::vector<std::string_view> out;
    while (!s.empty()) {
        const auto lf = s.find('\n');
        const std::size_t n = lf == std::string_view::npos ? s.size() : lf + 1;
        out.push_back(s.substr(0, n));
        s.remove_prefix(n);
    }
    return out;
}

// Every line of before is in after unchanged, except one key line whose text up to '=' is
// kept, or a last line without an ending that gains one; at most a section and a key line
// are added.
void checkOtherLinesKept(std::string_view before, std::string_view after, std::string_view file)
{
    const auto a = lines(before);
    const auto b = lines(after);
    std::size_t prefix = 0;
    while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < a.size() - prefix && suffix < b.size() - prefix
           && a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
        ++suffix;
    const std::size_t oldCount = a.size() - prefix - suffix;
    const std::size_t newCount = b.size() - prefix - suffix;
    CHECK(oldCount <= 1 && newCount >= oldCount && newCount <= 3, file, after);
    if (oldCount == 1) {
        const std::string_view oldLine = a[prefix];
        const std::string_view newLine = b[prefix];
        if (newCount == 1) {
            const auto eq = oldLine.find('=');
            CHECK(eq != std::string_view::npos
                      && newLine.substr(0, eq + 1) == oldLine.substr(0, eq + 1),
                  file, after);
        } else {
            CHECK(prefix + 1 == a.size() && oldLine.back() != '\n', file, after);
            CHECK(newLine == std::string(oldLine) + "\n"
                      || newLine == std::string(oldLine) + "\r\n",
                  file, after);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    std::string section = in.ConsumeRandomLengthString(24);
    std::string key = in.ConsumeRandomLengthString(24);
    const std::string value = in.ConsumeRandomLengthString(4096);
    const bool reuseName = in.ConsumeBool();
    const auto pick = in.ConsumeIntegral<uint16_t>();
    const std::string file = in.ConsumeRemainingBytesAsString();

    const auto keys = listKeys(file);
    if (reuseName && !keys.empty()) {
        section = keys[pick % keys.size()].section;
        key = keys[pick % keys.size()].key;
    }

    const auto old = readValue(file, section, key);
    if (old) {
        CHECK(isValidUtf8(*old) && charCount(*old) <= MaxValueChars, file, *old);
        (void)parseInteger(*old);
    }
    (void)parseInteger(value);

    std::string out;
    try {
        out = writeValue(file, section, key, value);
    } catch (const std::invalid_argument&) {
        return 0;  // a name that cannot be written; the program never writes one
    }

    // The value reads back.
    const auto back = readValue(out, section, key);
    CHECK(back.has_value(), file, out);
    if (readsBackExactly(value))
        CHECK(*back == value, file, out);

    // A UTF-8 file stays UTF-8; a CP874 file is either kept (some byte still no UTF-8, or
    // plain ASCII) or converted whole.
    const bool wasUtf8 = isValidUtf8(file);
    const bool converted = !wasUtf8 && isValidUtf8(out) && !isAscii(out);
    if (wasUtf8)
        CHECK(isValidUtf8(out), file, out);
    checkOtherLinesKept(converted ? cp874ToUtf8(file) : file, out, file);

    // Every other key keeps its value, and only a missing key adds one. Each look-up reads
    // the whole file: a file of many keys has a spread of 32 of them checked, so that the
    // fuzzer's time goes to new inputs rather than to one long file.
    const std::size_t stride = keys.size() / 32 + 1;
    for (std::size_t i = pick % stride; i < keys.size(); i += stride) {
        const auto& entry = keys[i];
        if (sameName(entry.section, section) && sameName(entry.key, key))
            continue;
        CHECK(readValue(file, entry.section, entry.key) == readValue(out, entry.section, entry.key),
              file, out);
    }
    CHECK(listKeys(out).size() == keys.size() + (old ? 0 : 1), file, out);

    // Writing the same value again changes nothing.
    CHECK(writeValue(out, section, key, value) == out, file, out);
    return 0;
}
