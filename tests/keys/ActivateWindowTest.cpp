// Window activation by title and the focus-return step before a clicked key.

#include "keys/keysend.h"
#include "platform/RecordingPlatform.h"

#include <gtest/gtest.h>

namespace dwell {
namespace {

using Lines = std::vector<std::string>;

struct ActivateCase {
    const char* name;
    std::vector<std::pair<WindowId, std::string>> windows;
    std::string title;
    bool found;
    Lines calls;
};

const std::string kLongTitle = std::string(85, 'x');

const ActivateCase kActivateCases[] = {
    {"ExactTitleIsFoundFirst",
     {{1, "Notepad"}, {2, "note"}},
     "note",
     true,
     {"FindWindow(note)", "SendMessage(2,0x112,0xf150)", "SendMessage(2,0x112,0xf120)"}},
    {"PrefixWalkIgnoresLetterCase",
     {{1, "Terminal"}, {2, "Notepad - a.txt"}, {3, "notes"}},
     "note",
     true,
     {"FindWindow(note)", "EnumWindows()", "GetWindowText(1,79)", "GetWindowText(2,79)",
      "SendMessage(2,0x112,0xf150)", "SendMessage(2,0x112,0xf120)"}},
    {"NoMatchSendsNothing",
     {{1, "Terminal"}},
     "note",
     false,
     {"FindWindow(note)", "EnumWindows()", "GetWindowText(1,79)"}},
    {"TitleLongerThanTheWindowsDoesNotMatch",
     {{1, "Note"}},
     "Notepad",
     false,
     {"FindWindow(Notepad)", "EnumWindows()", "GetWindowText(1,79)"}},
    {"OnlyLettersAToZFoldCase",
     {{1, "\xC3\xA9"
          "cole"}},
     "\xC3\x89"
     "COLE",
     false,
     {"FindWindow(\xC3\x89"
      "COLE)",
      "EnumWindows()", "GetWindowText(1,79)"}},
    {"PrefixWalkReadsSeventyNineCharacters",
     {{1, kLongTitle}},
     kLongTitle.substr(0, 80),
     false,
     {"FindWindow(" + kLongTitle.substr(0, 80) + ")", "EnumWindows()", "GetWindowText(1,79)"}},
    // An empty prefix would match whatever window came first.
    {"EmptyTitleFindsNothingWithoutSearching", {{1, ""}, {2, "Terminal"}}, "", false, {}},
};

class ActivateWindowByTitle : public testing::TestWithParam<ActivateCase> {};

TEST_P(ActivateWindowByTitle, FindsAndActivatesTheWindow)
{
    const ActivateCase& c = GetParam();
    RecordingPlatform platform;
    platform.windows = c.windows;
    RecordingMessages messages;
    KeySender sender(platform, messages);
    EXPECT_EQ(sender.ActivateWindowByTitle(c.title), c.found);
    EXPECT_EQ(platform.calls(), c.calls);
}

INSTANTIATE_TEST_SUITE_P(Titles, ActivateWindowByTitle, testing::ValuesIn(kActivateCases),
                         [](const testing::TestParamInfo<ActivateCase>& info) {
                             return info.param.name;
                         });

// A platform whose window list cannot be read.
class FailingWindowsPlatform : public RecordingPlatform {
public:
    std::vector<WindowId> EnumWindows() override { throw std::runtime_error("no window list"); }
};

TEST(ActivateWindowByTitleErrors, ErrorOnTheWayGivesFalse)
{
    FailingWindowsPlatform platform;
    RecordingMessages messages;
    EXPECT_FALSE(KeySender(platform, messages).ActivateWindowByTitle("note"));
}

TEST(ReturnFocusToTarget, WithoutTargetDoesNothing)
{
    RecordingPlatform platform;
    platform.windows = {{1, ""}, {2, "Terminal"}};
    RecordingMessages messages;
    KeySender(platform, messages).ReturnFocusToTarget("");
    EXPECT_TRUE(platform.calls().empty());
}

TEST(ReturnFocusToTarget, ActivatesTheTargetAndSendsNoAltTab)
{
    RecordingPlatform platform;
    platform.windows = {{1, "Terminal"}, {7, "Editor"}};
    RecordingMessages messages;
    KeySender(platform, messages).ReturnFocusToTarget("Editor");
    EXPECT_EQ(platform.calls(), (Lines{"FindWindow(Editor)", "SendMessage(7,0x112,0xf150)",
                                       "SendMessage(7,0x112,0xf120)"}));
}

TEST(ReturnFocusToTarget, MissingTargetSendsNoKeys)
{
    RecordingPlatform platform;
    platform.windows = {{1, "Terminal"}};
    RecordingMessages messages;
    KeySender(platform, messages).ReturnFocusToTarget("Editor");
    EXPECT_TRUE(platform.keyEvents().empty());
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace dwell
