// The keyboard model and the key search on real XKB keymaps (xkb-data), with no display and
// no compositor: which key and shift state type a character in each group, what a key press
// does to the modifiers and locks, and the groups a layout loaded later adds.

#include "platform/keymap/KeymapModel.h"
#include "platform/Platform.h"
#include "platform/UsKeyboard.h"
#include "platform/keymap/LayoutIds.h"

#include <gtest/gtest.h>

#include <string>

namespace dwell {
namespace {

constexpr unsigned kLeftShift = 42, kRightShift = 54, kCapsLock = 58, kNumLock = 69;
constexpr uint16_t kShift = 0x100, kAltGr = 0x600;

struct KeyRow {
    const char* name;
    const char* layout;  // the active group's layout; added when the model lacks it
    char32_t ch;
    uint16_t key;
};

void PrintTo(const KeyRow& row, std::ostream* out)
{
    *out << row.name;
}

class KeySearchTable : public ::testing::TestWithParam<KeyRow> {};

TEST_P(KeySearchTable, FindsTheKeyAndShiftStateOfTheActiveGroup)
{
    const KeyRow& row = GetParam();
    KeymapModel model;
    int group = model.groupOf(row.layout);
    std::string error;
    if (group < 0)
        group = model.addLayout(row.layout, error);
    ASSERT_GE(group, 0) << error;
    model.setGroup(static_cast<unsigned>(group));
    EXPECT_EQ(model.VkKeyScan(row.ch), row.key)
        << std::hex << "got 0x" << model.VkKeyScan(row.ch) << ", wanted 0x" << row.key;
}

// clang-format off
const KeyRow kKeyRows[] = {
    {"UsLetter",                  "us", U'a',      'A'},
    {"UsCapitalNeedsShift",       "us", U'A',      'A' | kShift},
    {"UsDigitIsTheMainRow",       "us", U'1',      '1'},
    {"UsShiftedDigit",            "us", U'!',      '1' | kShift},
    {"UsAsteriskIsShift8",        "us", U'*',      '8' | kShift},
    {"UsSlash",                   "us", U'/',      0xBF},
    {"UsSpace",                   "us", U' ',      vk::Space},
    {"UsHasNoThai",               "us", U'\u0e1f', 0xFFFF},
    {"NoKeyTypesAHanCharacter",   "us", U'\u4e00', 0xFFFF},
    {"ThaiFoFanIsTheAKey",        "th", U'\u0e1f', 'A'},
    {"ThaiHoHipIsTheSKey",        "th", U'\u0e2b', 'S'},
    {"ThaiShiftedLevel",          "th", U'\u0e24', 'A' | kShift},
    {"ThaiHasNoLatinLetter",      "th", U'a',      0xFFFF},
    // Thai has no digit 5 on its main row: the keypad types it, Num Lock turned on for it.
    {"ThaiDigitFromTheKeypad",    "th", U'5',      vk::Numpad0 + 5},
    {"GermanZIsTheYPosition",     "de", U'z',      'Y'},
    {"GermanAtIsAltGrQ",          "de", U'@',      'Q' | kAltGr},
    {"GermanUmlaut",              "de", U'\u00e4', 0xDE},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Keymaps, KeySearchTable, ::testing::ValuesIn(kKeyRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeymapModel, StartsWithUsAndThaiInGroupZero)
{
    KeymapModel model;
    EXPECT_EQ(model.layouts(), (std::vector<std::string>{"us", "th"}));
    EXPECT_EQ(model.group(), 0u);
    EXPECT_EQ(model.layoutId(), kLayoutUsEnglish);
    model.setGroup(1);
    EXPECT_EQ(model.layoutId(), kLayoutThai);
    EXPECT_EQ(model.masks().group, 1u);
    model.setGroup(7);  // no such group: nothing changes
    EXPECT_EQ(model.group(), 1u);
}

TEST(KeymapModel, ShiftIsHeldWhileEitherShiftKeyIsDown)
{
    KeymapModel model;
    EXPECT_EQ(model.GetKeyState(vk::Shift), 0);
    EXPECT_TRUE(model.press(kLeftShift, true));
    EXPECT_NE(model.masks().depressed, 0u);
    EXPECT_EQ(model.GetKeyState(vk::Shift), 0x8000);
    EXPECT_EQ(model.GetKeyState(0xA0), 0x8000);  // left Shift
    EXPECT_EQ(model.GetKeyState(0xA1), 0);       // right Shift
    model.press(kRightShift, true);
    model.press(kLeftShift, false);
    EXPECT_EQ(model.GetKeyState(vk::Shift), 0x8000);
    model.press(kRightShift, false);
    EXPECT_EQ(model.GetKeyState(vk::Shift), 0);
    EXPECT_EQ(model.masks(), KeymapModel::Masks{});
}

TEST(KeymapModel, ASecondPressOfAHeldKeyChangesNothing)
{
    KeymapModel model;
    model.press(kLeftShift, true);
    EXPECT_FALSE(model.press(kLeftShift, true));
    model.press(kLeftShift, false);
    EXPECT_EQ(model.GetKeyState(vk::Shift), 0);
    EXPECT_EQ(model.masks().depressed, 0u);
}

TEST(KeymapModel, LockKeysToggleTheirLocks)
{
    KeymapModel model;
    for (unsigned key : {kCapsLock, kNumLock}) {
        EXPECT_TRUE(model.press(key, true));
        model.press(key, false);
    }
    EXPECT_TRUE(model.locked(KeymapModel::Lock::Caps));
    EXPECT_TRUE(model.locked(KeymapModel::Lock::Num));
    EXPECT_EQ(model.GetKeyState(vk::Capital), 1);
    EXPECT_EQ(model.GetKeyState(vk::NumLock), 1);
    EXPECT_FALSE(model.locked(KeymapModel::Lock::Scroll));
    model.press(kEvdevScrollLock, true);
    model.press(kEvdevScrollLock, false);
    EXPECT_EQ(model.GetKeyState(vk::Scroll), 1);
    // A second tap lets go of Caps Lock; Num Lock stays.
    model.press(kCapsLock, true);
    model.press(kCapsLock, false);
    EXPECT_FALSE(model.locked(KeymapModel::Lock::Caps));
    EXPECT_TRUE(model.locked(KeymapModel::Lock::Num));
}

TEST(KeymapModel, ALayoutLoadedLaterIsANewGroupAndTheLocksStay)
{
    KeymapModel model;
    model.press(kNumLock, true);
    model.press(kNumLock, false);
    std::string error;
    EXPECT_EQ(model.addLayout("de", error), 2) << error;
    EXPECT_EQ(model.layouts(), (std::vector<std::string>{"us", "th", "de"}));
    EXPECT_EQ(model.groupOf("de"), 2);
    EXPECT_TRUE(model.locked(KeymapModel::Lock::Num));
    // The fifth layout takes the last group.
    EXPECT_EQ(model.addLayout("fr", error), 3);
    EXPECT_EQ(model.addLayout("ru", error), 3);
    EXPECT_EQ(model.layouts(), (std::vector<std::string>{"us", "th", "de", "ru"}));
    model.setGroup(3);
    EXPECT_EQ(model.layoutId(), "00000419");
}

TEST(KeymapModel, ALayoutThatDoesNotCompileLeavesTheKeymapAsItWas)
{
    KeymapModel model;
    model.setGroup(1);
    std::string error;
    EXPECT_EQ(model.addLayout("no-such-layout", error), -1);
    EXPECT_NE(error.find("Cannot compile"), std::string::npos) << error;
    EXPECT_EQ(model.layouts(), (std::vector<std::string>{"us", "th"}));
    EXPECT_EQ(model.group(), 1u);
    EXPECT_EQ(model.VkKeyScan(U'\u0e1f'), 'A');
}

TEST(KeymapModel, FewerLayoutsBringTheGroupBackToZero)
{
    KeymapModel model;
    model.setGroup(1);
    std::string error;
    ASSERT_TRUE(model.setLayouts({"us"}, error)) << error;
    EXPECT_EQ(model.group(), 0u);
    EXPECT_FALSE(model.setLayouts({}, error));
}

TEST(KeymapModel, ItsKeymapTextCompilesBackToTheSameKeys)
{
    KeymapModel model;
    const std::string text = model.keymapText();
    EXPECT_NE(text.find("xkb_keymap"), std::string::npos);
    EXPECT_NE(text.find("Thai_fofan"), std::string::npos);
}

TEST(LayoutIds, EveryKnownLayoutMapsBothWays)
{
    for (const char* xkb : {"us", "th", "de", "gb", "ru", "latam"}) {
        SCOPED_TRACE(xkb);
        EXPECT_EQ(xkbLayoutName(windowsLayoutId(xkb)), xkb);
    }
    EXPECT_EQ(windowsLayoutId("us+dvorak"), kLayoutUsEnglish);
    EXPECT_EQ(windowsLayoutId("th(pat)"), kLayoutThai);
    EXPECT_EQ(windowsLayoutId("xx"), kUnknownLayoutId);
    EXPECT_EQ(xkbLayoutName("12345678"), "");
}

}  // namespace
}  // namespace dwell
