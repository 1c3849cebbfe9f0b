// The recorder's scripted answers that other tests lean on: the keyboard layouts.

#include "platform/RecordingPlatform.h"

#include <gtest/gtest.h>

namespace dwell {
namespace {

TEST(RecordingPlatform, VkKeyScanFollowsTheActiveLayout)
{
    struct Row {
        const char* name;
        const char* layout;
        char32_t ch;
        uint16_t key;
    };
    const Row rows[] = {
        // clang-format off
        {"UsLetter", "00000409", U'c', 0x43},
        {"UsCapital", "00000409", U'C', 0x143},
        {"UsHasNoThai", "00000409", U'\u0E1F', 0xFFFF},
        {"ThaiFoFanOnA", "0000041e", U'\u0E1F', 0x41},
        {"ThaiRuIsShiftA", "0000041e", U'\u0E24', 0x141},
        {"ThaiLakkhangyaoOn1", "0000041e", U'\u0E45', 0x31},
        {"ThaiKhoKhuatOnBackslash", "0000041e", U'\u0E03', 0xDC},
        {"ThaiFoFaOnSlash", "0000041e", U'\u0E1D', 0xBF},
        {"ThaiPlusIsShift1", "0000041e", U'+', 0x131},
        {"ThaiPeriodIsShiftQuote", "0000041e", U'.', 0x1DE},
        {"ThaiHasNoLatin", "0000041e", U'c', 0xFFFF},
        {"ThaiSpace", "0000041e", U' ', 0x20},
        {"OtherLayoutTypesNothing", "00000407", U'a', 0xFFFF},
        // clang-format on
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingPlatform platform;
        platform.layouts = {row.layout};
        EXPECT_EQ(platform.VkKeyScan(row.ch), row.key);
    }
}

TEST(RecordingPlatform, OverrideWinsOverTheLayout)
{
    RecordingPlatform platform;
    platform.vkOverride[U'c'] = 0xFFFF;
    EXPECT_EQ(platform.VkKeyScan(U'c'), 0xFFFF);
}

TEST(RecordingPlatform, LayoutSwitchesWrapAndLoadAddsMissingLayouts)
{
    RecordingPlatform platform;
    platform.layouts = {"00000409", "0000041e"};
    platform.ActivateKeyboardLayout(HKL_NEXT, KLF_REORDER);
    EXPECT_EQ(platform.GetKeyboardLayoutName(), "0000041e");
    platform.ActivateKeyboardLayout(HKL_NEXT, KLF_REORDER);
    EXPECT_EQ(platform.GetKeyboardLayoutName(), "00000409");
    platform.LoadKeyboardLayout("00000407", KLF_ACTIVATE);
    EXPECT_EQ(platform.layouts.size(), 3u);
    EXPECT_EQ(platform.GetKeyboardLayoutName(), "00000407");
}

TEST(RecordingPlatform, KeyStateReportsLocksAndHeldKeys)
{
    RecordingPlatform platform;
    platform.SetKeyToggled(vk::NumLock, true);
    platform.keybd_event(vk::Shift, 0x2a, 0);
    EXPECT_EQ(platform.GetKeyState(vk::NumLock), 1);
    EXPECT_EQ(platform.GetKeyState(vk::Shift), 0x8000);
    platform.keybd_event(vk::Shift, 0x2a, KEYEVENTF_KEYUP);
    EXPECT_EQ(platform.GetKeyState(vk::Shift), 0);
    EXPECT_TRUE(platform.heldKeys().empty());
}

}  // namespace
}  // namespace dwell
