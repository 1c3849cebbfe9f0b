// The one UTF-8 codec and the ASCII case rule every layer uses.

#include "base/Utf8.h"
#include "base/Ascii.h"

#include <gtest/gtest.h>

#include <string>

namespace dwell {
namespace {

TEST(Utf8, DecodesOneValidSequenceAndRefusesEveryMalformedForm)
{
    const struct {
        const char* name;
        std::string bytes;
        size_t length;  // 0: refused
        char32_t c;
    } rows[] = {
        // clang-format off
        {"ascii", "a", 1, U'a'},
        {"thai", "\xE0\xB8\x81", 3, U'\u0E01'},
        {"four bytes", "\xF0\x9F\x98\x80", 4, U'\U0001F600'},
        {"empty", "", 0, 0},
        {"lone continuation", "\x80", 0, 0},
        {"overlong slash", "\xC0\xAF", 0, 0},
        {"overlong three", "\xE0\x80\xAF", 0, 0},
        {"surrogate", "\xED\xA0\x80", 0, 0},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
        {"cut short", "\xE0\xB8", 0, 0},
        {"bad continuation", "\xE0\x41\x81", 0, 0},
        // clang-format on
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        char32_t c = 0;
        EXPECT_EQ(utf8::decodeOne(row.bytes, c), row.length);
        if (row.length) {
            EXPECT_EQ(c, row.c);
        }
    }
}

TEST(Utf8, AppendingWhatWasDecodedGivesTheSameBytes)
{
    for (const std::string bytes : {"a", "\xC3\xA9", "\xE0\xB8\x81", "\xF0\x9F\x98\x80"}) {
        char32_t c = 0;
        ASSERT_EQ(utf8::decodeOne(bytes, c), bytes.size());
        std::string out;
        utf8::append(out, c);
        EXPECT_EQ(out, bytes);
    }
    std::string out;
    utf8::append(out, 0x110000);
    EXPECT_EQ(out, "\xEF\xBF\xBD");
}

TEST(Utf8, FirstCharsCutsAtACharacterBoundary)
{
    const std::string thai = "\xE0\xB8\x81\xE0\xB8\x82\xE0\xB8\x83";  // three characters
    EXPECT_EQ(utf8::firstChars(thai, 0), "");
    EXPECT_EQ(utf8::firstChars(thai, 2), thai.substr(0, 6));
    EXPECT_EQ(utf8::firstChars(thai, 3), thai);
    EXPECT_EQ(utf8::firstChars(thai, 9), thai);
    EXPECT_EQ(utf8::firstChars("abc", 2), "ab");
}

TEST(Ascii, OnlyLatinLettersMatchWithoutCase)
{
    EXPECT_TRUE(ascii::equalsIgnoringCase("Delay Click", "dELAY cLICK"));
    EXPECT_FALSE(ascii::equalsIgnoringCase("Delay", "Delay "));
    // Bytes beyond ASCII are compared as they are.
    EXPECT_FALSE(ascii::equalsIgnoringCase("\xC3\xA9", "\xC3\x89"));
    EXPECT_FALSE(ascii::equalsIgnoringCase("[", "{"));
}

}  // namespace
}  // namespace dwell
