// The private-profile rules on plain text: what a read finds, what a write changes.

#include "settings/IniText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace dwell::initext;

namespace {

std::string repeat(const std::string& unit, std::size_t times)
{
    std::string s;
    for (std::size_t i = 0; i < times; ++i)
        s += unit;
    return s;
}

TEST(IniText, ReadFindsTheFirstMatchWithoutRegardToCase)
{
    const std::string file =
        // clang-format off
        "Delay Click=1\n"  // before any section: belongs to none
        "; Dwellpad settings\n"
        "[ keyboard ]\n"
        "  DELAY CLICK  =  7  \n"
        "Delay Click=9\n"
        "www\n"
        "empty=\n"
        "quoted=\"two words\"\n"
        "half=\"open\n"
        "[www]\n"
        "1=first\n"
        "[Keyboard]\n"
        "only here=3\n";
    // clang-format on
    struct Row {
        const char* name;
        const char* section;
        const char* key;
        std::optional<std::string> value;
    } rows[] = {
        // clang-format off
        {"names in other case and blanks around them", "Keyboard", "delay click", "7"},
        {"the first key of a name wins", "KEYBOARD", "Delay Click", "7"},
        {"a key of a later section of the same name is not seen", "Keyboard", "only here", std::nullopt},
        {"a line without '=' is no key", "Keyboard", "www", std::nullopt},
        {"an empty value is a value", "Keyboard", "empty", ""},
        {"matching quotes are removed", "Keyboard", "quoted", "two words"},
        {"a lone quote is kept", "Keyboard", "half", "\"open"},
        {"a comment is no key", "Keyboard", "; Dwellpad settings", std::nullopt},
        {"another section", "www", "1", "first"},
        {"a missing section", "MouseSetting", "Delay", std::nullopt},
        // clang-format on
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(readValue(file, row.section, row.key), row.value);
    }
}

TEST(IniText, ReadValueIsCutAt2047Characters)
{
    const std::string thai = "\xE0\xB8\x81";  // U+0E01, three bytes in UTF-8
    struct Row {
        const char* name;
        std::string value;
        std::string expected;
    } rows[] = {
        // clang-format off
        {"2047 characters stay whole", repeat("a", 2047), repeat("a", 2047)},
        {"longer text is cut", repeat("a", 3000), repeat("a", 2047)},
        {"Thai is cut at characters, not bytes", repeat(thai, 3000), repeat(thai, 2047)},
        // clang-format on
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(readValue("[www]\n1=" + row.value + "\n", "www", "1"), row.expected);
    }
}

TEST(IniText, WriteChangesOnlyTheKeysLine)
{
    struct Row {
        const char* name;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    } rows[] = {
        {"a new file", "", "Keyboard", "Delay Click", "6", "[Keyboard]\nDelay Click=6\n"},
        {"comments, order, unknown keys and CRLF are kept",
         "; set by hand\r\n[www]\r\n1=a\r\n\r\n[Keyboard]\r\nExtra=x\r\nDelay Click = 5 \r\n",
         "keyboard", "DELAY CLICK", "6",
         "; set by hand\r\n[www]\r\n1=a\r\n\r\n[Keyboard]\r\nExtra=x\r\nDelay Click = 6\r\n"},
        {"the names keep their case in the file", "[KEYBOARD]\ndelay click=5\n", "Keyboard",
         "Delay Click", "6", "[KEYBOARD]\ndelay click=6\n"},
        {"the first of two keys is written", "[K]\nA=1\nA=2\n", "K", "a", "3", "[K]\nA=3\nA=2\n"},
        {"a missing final newline stays missing", "[K]\nA=1\nB=2", "K", "A", "3", "[K]\nA=3\nB=2"},
        {"a missing key goes after the section's last line",
         "[Keyboard]\nDelay Click=5\n\n[www]\n1=a\n", "Keyboard", "Extra", "x",
         "[Keyboard]\nDelay Click=5\nExtra=x\n\n[www]\n1=a\n"},
        {"a missing key at the end of a file without final newline", "[www]\r\n1=a", "www", "2",
         "b", "[www]\r\n1=a\r\n2=b\r\n"},
        {"a missing section goes at the end with the file's line ending", "; x\r\n[www]\r\n1=a",
         "Keyboard", "Delay Click", "6", "; x\r\n[www]\r\n1=a\r\n[Keyboard]\r\nDelay Click=6\r\n"},
        {"an empty value is written as key=", "[www]\n1=old\n", "www", "1", "", "[www]\n1=\n"},
        {"a line break ends the value", "[www]\n1=old\n", "www", "1",
         "http://a\n[Keyboard]\nDelay Click=1", "[www]\n1=http://a\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(writeValue(row.before, row.section, row.key, row.value), row.after);
    }
}

TEST(IniText, WriteRefusesNamesThatCannotBeOneLine)
{
    struct Row {
        const char* name;
        const char* section;
        const char* key;
    } rows[] = {
        // clang-format off
        {"empty section", " ", "k"},
        {"empty key", "s", ""},
        {"line break in a section", "a\nb", "k"},
        {"'=' in a key", "s", "a=b"},
        {"a key that reads as a section", "s", "[x]"},
        // clang-format on
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_THROW(writeValue("", row.section, row.key, "v"), std::invalid_argument);
    }
}

TEST(IniText, IntegersTakeTheHexAndDecimalForms)
{
    struct Row {
        const char* name;
        const char* text;
        std::optional<int> value;
    } rows[] = {
        // clang-format off
        {"0x prefix", "0x0A", 10},
        {"0X prefix, mixed-case digits", "0X1aF", 0x1AF},
        {"dollar prefix", "$0A", 10},
        {"decimal", "25", 25},
        {"plus sign", "+7", 7},
        {"minus sign", "-3", -3},
        {"smallest int", "-2147483648", -2147483647 - 1},
        {"largest hex", "$7FFFFFFF", 2147483647},
        {"letters", "ten", std::nullopt},
        {"bare 0x", "0x", std::nullopt},
        {"bare dollar", "$", std::nullopt},
        {"signed hex", "$-5", std::nullopt},
        {"sign before a prefix", "-0x5", std::nullopt},
        {"trailing junk", "12a", std::nullopt},
        {"inner blank", "1 2", std::nullopt},
        {"empty", "", std::nullopt},
        {"decimal overflow", "2147483648", std::nullopt},
        {"hex overflow", "0x80000000", std::nullopt},
        // clang-format on
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(parseInteger(row.text), row.value);
    }
}

TEST(IniText, Cp874BytesDecodeToTheirCharacters)
{
    struct Row {
        const char* name;
        unsigned char byte;
        char32_t character;
    } rows[] = {
        // clang-format off
        {"euro", 0x80, 0x20AC},
        {"ellipsis", 0x85, 0x2026},
        {"left single quote", 0x91, 0x2018},
        {"em dash", 0x97, 0x2014},
        {"no-break space", 0xA0, 0x00A0},
        {"ko kai", 0xA1, 0x0E01},
        {"phinthu", 0xDA, 0x0E3A},
        {"baht sign", 0xDF, 0x0E3F},
        {"khomut", 0xFB, 0x0E5B},
        {"gap in the punctuation", 0x81, 0xFFFD},
        {"gap after phinthu", 0xDB, 0xFFFD},
        {"past khomut", 0xFC, 0xFFFD},
        // clang-format on
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string expected;
        const char32_t c = row.character;
        if (c < 0x800)
            expected = {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
        else
            expected = {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)),
                        char(0x80 | (c & 0x3F))};
        EXPECT_EQ(cp874ToUtf8(std::string(1, char(row.byte))), expected);
    }
}

TEST(IniText, EveryCp874CharacterEncodesBackToItsByte)
{
    for (int b = 0x80; b <= 0xFF; ++b) {
        const std::string byte(1, char(b));
        const std::string text = cp874ToUtf8(byte);
        if (text == "\xEF\xBF\xBD")
            continue;
        SCOPED_TRACE(b);
        EXPECT_EQ(utf8ToCp874(text), byte);
    }
    EXPECT_EQ(utf8ToCp874("\xE6\x97\xA5"), std::nullopt) << "a character the code page lacks";
}

TEST(IniText, Cp874FileStaysCp874WhileTheValueFitsIt)
{
    const std::string sawatdee874 = "\xCA\xC7\xD1\xCA\xB4\xD5";
    const std::string sawatdee =
        "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5";
    const std::string thai874 = "\xE4\xB7\xC2";  // "ไทย"
    const std::string thai = "\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2";
    const std::string file = "[openprogram]\r\ncustomname1=" + sawatdee874 + "\r\n";

    ASSERT_EQ(readValue(file, "openprogram", "customname1"), sawatdee);

    EXPECT_EQ(writeValue(file, "openprogram", "customname2", thai),
              file + "customname2=" + thai874 + "\r\n")
        << "a value the code page can hold is written in it";

    const std::string nihon = "\xE6\x97\xA5\xE6\x9C\xAC";
    const std::string converted = writeValue(file, "openprogram", "customname2", nihon);
    EXPECT_EQ(converted,
              "[openprogram]\r\ncustomname1=" + sawatdee + "\r\ncustomname2=" + nihon + "\r\n")
        << "a value it cannot hold turns the whole file into UTF-8";
}

}  // namespace
