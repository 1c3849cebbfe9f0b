// [Display] Scale: how the file's text becomes the panels' size, and what Qt is told.

#include "kit/DisplayScale.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace dwell {
namespace {

TEST(DisplayScale, ReadsDecimalsFromOneToThreeAndClampsOrRefusesTheRestWithAReason)
{
    const struct {
        const char* name;
        const char* text;
        double factor;
        const char* problem;  // "": none
    } rows[] = {
        // clang-format off
        {"missing",            "",       1.0,  ""},
        {"blank",              "   ",    1.0,  ""},
        {"one",                "1",      1.0,  ""},
        {"two",                "2",      2.0,  ""},
        {"three",              "3",      3.0,  ""},
        {"decimal point",      "1.5",    1.5,  ""},
        {"decimal comma",      "1,25",   1.25, ""},
        {"spaces around",      " 2.5 ",  2.5,  ""},
        {"plus sign",          "+2",     2.0,  ""},
        {"trailing point",     "2.",     2.0,  ""},
        {"leading point",      ".5",     1.0,  "[Display] Scale=.5 is out of the range 1 to 3: the panels are drawn at 1"},
        {"too small",          "0.5",    1.0,  "[Display] Scale=0.5 is out of the range 1 to 3: the panels are drawn at 1"},
        {"zero",               "0",      1.0,  "[Display] Scale=0 is out of the range 1 to 3: the panels are drawn at 1"},
        {"too large",          "4",      3.0,  "[Display] Scale=4 is out of the range 1 to 3: the panels are drawn at 3"},
        {"far too large",      "1e9",    1.0,  "[Display] Scale=1e9 is no number from 1 to 3: the panels keep their size (1)"},
        {"negative",           "-2",     1.0,  "[Display] Scale=-2 is no number from 1 to 3: the panels keep their size (1)"},
        {"word",               "big",    1.0,  "[Display] Scale=big is no number from 1 to 3: the panels keep their size (1)"},
        {"percent",            "200%",   1.0,  "[Display] Scale=200% is no number from 1 to 3: the panels keep their size (1)"},
        {"two marks",          "1.5.2",  1.0,  "[Display] Scale=1.5.2 is no number from 1 to 3: the panels keep their size (1)"},
        {"mark alone",         ".",      1.0,  "[Display] Scale=. is no number from 1 to 3: the panels keep their size (1)"},
        {"not a number",       "nan",    1.0,  "[Display] Scale=nan is no number from 1 to 3: the panels keep their size (1)"},
        {"infinity",           "inf",    1.0,  "[Display] Scale=inf is no number from 1 to 3: the panels keep their size (1)"},
        {"hexadecimal",        "0x2",    1.0,  "[Display] Scale=0x2 is no number from 1 to 3: the panels keep their size (1)"},
        // clang-format on
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const DisplayScale scale = parseDisplayScale(row.text);
        EXPECT_DOUBLE_EQ(scale.factor, row.factor);
        EXPECT_EQ(scale.problem, row.problem);
    }
}

TEST(DisplayScale, IsReadFromTheDisplaySectionAndAProblemNamesTheFile)
{
    const std::filesystem::path dir = testing::TempDir();
    const std::string path = (dir / "display-scale-setting.ini").string();
    const auto scaleIn = [&](const std::string& text) {
        std::ofstream(path) << text;
        return readDisplayScale(Settings(path));
    };
    EXPECT_DOUBLE_EQ(scaleIn("[display]\nscale=2\n").factor, 2.0);
    EXPECT_DOUBLE_EQ(scaleIn("[Keyboard]\nScale=2\n").factor, 1.0);
    EXPECT_DOUBLE_EQ(scaleIn("[Keyboard]\nDelay Click=3\n").factor, 1.0);
    const DisplayScale bad = scaleIn("[Display]\nScale=huge\n");
    EXPECT_DOUBLE_EQ(bad.factor, 1.0);
    EXPECT_EQ(bad.problem, path
                               + ": [Display] Scale=huge is no number from 1 to 3: the panels "
                                 "keep their size (1)");
    std::filesystem::remove(path);
    EXPECT_DOUBLE_EQ(readDisplayScale(Settings(path)).factor, 1.0);
}

// Qt is told the file's factor times the user's own; at 1 the environment is left alone.
TEST(DisplayScale, QtIsToldTheFactorTimesTheUsersOwn)
{
    const struct {
        const char* name;
        double factor;
        const char* inherited;  // nullptr: unset
        const char* expected;   // nullptr: nothing to set
    } rows[] = {
        // clang-format off
        {"one, nothing inherited",   1.0, nullptr, nullptr},
        {"one, the user's own kept", 1.0, "1.5",   nullptr},
        {"two",                      2.0, nullptr, "2"},
        {"one and a half",           1.5, nullptr, "1.5"},
        {"times the user's own",     2.0, "1.5",   "3"},
        {"an unreadable own is 1",   2.0, "big",   "2"},
        {"a zero own is 1",          2.0, "0",     "2"},
        {"an empty own is 1",        2.5, "",      "2.5"},
        // clang-format on
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto value = qtScaleFactorFor(row.factor, row.inherited);
        if (!row.expected) {
            EXPECT_FALSE(value) << *value;
        } else {
            ASSERT_TRUE(value);
            EXPECT_EQ(*value, row.expected);
        }
    }
}

}  // namespace
}  // namespace dwell
