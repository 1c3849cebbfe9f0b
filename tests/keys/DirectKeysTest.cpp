// Direct key events, sticky modifiers, Caps Lock, the input-language switches and the
// named-key strings.

#include "keys/DirectKeys.h"
#include "keys/keysend.h"
#include "platform/RecordingPlatform.h"

#include <gtest/gtest.h>

namespace dwell {
namespace {

using Lines = std::vector<std::string>;
using color::clLime;
using color::clRed;

// A button face that remembers its colours and how many key events had been sent when
// each colour arrived.
class FakeButton : public ColorTarget {
public:
    explicit FakeButton(const RecordingPlatform& platform) : m_platform(platform) {}
    void setColor(TColor c) override
    {
        colors.push_back(c);
        eventsBefore.push_back(m_platform.keyEvents().size());
    }
    TColor color() const override { return colors.empty() ? color::clBtnFace : colors.back(); }

    std::vector<TColor> colors;
    std::vector<size_t> eventsBefore;

private:
    const RecordingPlatform& m_platform;
};

struct TapCase {
    const char* name;
    int argument;
    Lines calls;
};

const TapCase kScanCases[] = {
    // clang-format off
    {"AKey", 30, {"keybd_event(0x41,0x1e,0)", "keybd_event(0x41,0x1e,2)"}},
    {"EscKey", 1, {"keybd_event(0x1b,0x01,0)", "keybd_event(0x1b,0x01,2)"}},
    {"Space", 57, {"keybd_event(0x20,0x39,0)", "keybd_event(0x20,0x39,2)"}},
    {"Backspace", 14, {"keybd_event(0x08,0x0e,0)", "keybd_event(0x08,0x0e,2)"}},
    {"KeypadMinus", 74, {"keybd_event(0x6d,0x4a,0)", "keybd_event(0x6d,0x4a,2)"}},
    {"KeypadPlus", 78, {"keybd_event(0x6b,0x4e,0)", "keybd_event(0x6b,0x4e,2)"}},
    {"UnmappedScanGoesWithVkZero", 0x55, {"keybd_event(0x00,0x55,0)", "keybd_event(0x00,0x55,2)"}},
    // clang-format on
};

class PressScanCodeTest : public testing::TestWithParam<TapCase> {};

TEST_P(PressScanCodeTest, TapsTheKeyDownAndUp)
{
    RecordingPlatform platform;
    PressScanCode(platform, GetParam().argument);
    EXPECT_EQ(platform.calls(), GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(Scans, PressScanCodeTest, testing::ValuesIn(kScanCases),
                         [](const testing::TestParamInfo<TapCase>& info) {
                             return info.param.name;
                         });

TEST(PressNumpadDigit, TapsTheKeypadDigitWithScanZeroAndLeavesNumLockAlone)
{
    for (const bool numLock : {false, true}) {
        SCOPED_TRACE(numLock ? "Num Lock on" : "Num Lock off");
        RecordingPlatform platform;
        platform.numLock = numLock;
        PressNumpadDigit(platform, 0);
        PressNumpadDigit(platform, 9);
        EXPECT_EQ(platform.calls(),
                  (Lines{"keybd_event(0x60,0x00,0)", "keybd_event(0x60,0x00,2)",
                         "keybd_event(0x69,0x00,0)", "keybd_event(0x69,0x00,2)"}));
    }
}

TEST(ToggleStickyModifier, AlternatesDownAndUpWithRedAndLime)
{
    struct Row {
        const char* name;
        Modifier modifier;
        const char* down;
        const char* up;
    };
    const Row rows[] = {
        // clang-format off
        {"Shift", Modifier::Shift, "keybd_event(0x10,0x10,0)", "keybd_event(0x10,0x10,2)"},
        {"Ctrl", Modifier::Ctrl, "keybd_event(0x11,0x11,0)", "keybd_event(0x11,0x11,2)"},
        {"Alt", Modifier::Alt, "keybd_event(0x12,0x12,0)", "keybd_event(0x12,0x12,2)"},
        // clang-format on
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingPlatform platform;
        FakeButton button(platform);
        bool latch = false;
        for (int i = 0; i < 3; ++i)
            ToggleStickyModifier(platform, row.modifier, latch, {&button});
        EXPECT_EQ(platform.calls(), (Lines{row.down, row.up, row.down}));
        EXPECT_EQ(button.colors, (std::vector<TColor>{clRed, clLime, clRed}));
        EXPECT_TRUE(latch);
    }
}

TEST(ToggleStickyModifier, SendsTheEventBeforeColouring)
{
    RecordingPlatform platform;
    FakeButton button(platform);
    bool latch = false;
    ToggleStickyModifier(platform, Modifier::Shift, latch, {&button});
    ToggleStickyModifier(platform, Modifier::Shift, latch, {&button});
    EXPECT_EQ(button.eventsBefore, (std::vector<size_t>{1, 2}));
}

TEST(ToggleStickyModifier, LeftAndRightShareOneLatchAndColourTogether)
{
    RecordingPlatform platform;
    FakeButton left(platform), right(platform);
    bool ctrlLatched = false;
    ToggleStickyModifier(platform, Modifier::Ctrl, ctrlLatched, {&left, &right});  // left Ctrl
    ToggleStickyModifier(platform, Modifier::Ctrl, ctrlLatched, {&left, &right});  // right Ctrl
    EXPECT_EQ(platform.calls(), (Lines{"keybd_event(0x11,0x11,0)", "keybd_event(0x11,0x11,2)"}));
    EXPECT_EQ(left.colors, (std::vector<TColor>{clRed, clLime}));
    EXPECT_EQ(right.colors, (std::vector<TColor>{clRed, clLime}));
    EXPECT_FALSE(ctrlLatched);
}

TEST(ToggleStickyModifier, EachPanelHasItsOwnLatch)
{
    RecordingPlatform platform;
    FakeButton fullShift(platform), typeShift(platform);
    Latches full, typing;
    ToggleStickyModifier(platform, Modifier::Shift, full.ShiftLatched, {&fullShift});
    ToggleStickyModifier(platform, Modifier::Shift, typing.ShiftLatched, {&typeShift});
    ToggleStickyModifier(platform, Modifier::Shift, typing.ShiftLatched, {&typeShift});
    EXPECT_EQ(platform.calls(), (Lines{"keybd_event(0x10,0x10,0)", "keybd_event(0x10,0x10,0)",
                                       "keybd_event(0x10,0x10,2)"}));
    EXPECT_EQ(fullShift.color(), clRed);
    EXPECT_EQ(typeShift.colors, (std::vector<TColor>{clRed, clLime}));
    EXPECT_TRUE(full.ShiftLatched);
}

TEST(ToggleCapsLock, SendsCapsLockEachTimeAndColoursFirst)
{
    RecordingPlatform platform;
    RecordingMessages messages;
    KeySender sender(platform, messages);
    FakeButton caps(platform);
    bool capsLatched = false;
    ToggleCapsLock(sender, capsLatched, caps);
    EXPECT_TRUE(capsLatched);
    ToggleCapsLock(sender, capsLatched, caps);
    EXPECT_FALSE(capsLatched);
    EXPECT_EQ(platform.calls(), (Lines{"keybd_event(0x14,0x3a,0)", "keybd_event(0x14,0x3a,2)",
                                       "keybd_event(0x14,0x3a,0)", "keybd_event(0x14,0x3a,2)"}));
    EXPECT_EQ(caps.colors, (std::vector<TColor>{clRed, clLime}));
    EXPECT_EQ(caps.eventsBefore, (std::vector<size_t>{0, 2}));
}

TEST(SwitchKeyboardLayout, MovesToTheNextLayoutOnlyFromTheOtherLanguageAndAddsAMissingThai)
{
    struct Row {
        const char* name;
        std::vector<std::string> layouts;
        size_t active;
        char letter;
        Lines calls;
        size_t activeAfter;
    };
    const Lines next{"ActivateKeyboardLayout(1,8)"};
    const std::vector<std::string> usThai{"00000409", "0000041e"};
    const std::vector<std::string> usGermanThai{"00000409", "00000407", "0000041e"};
    const Row rows[] = {
        // clang-format off
        {"EWhileThai", usThai, 1, 'E', next, 0},
        {"LowerEWhileThai", usThai, 1, 'e', next, 0},
        {"TWhileUs", usThai, 0, 'T', next, 1},
        {"LowerTWhileUs", usThai, 0, 't', next, 1},
        {"TWhileThai", usThai, 1, 'T', {}, 1},
        {"EWhileUs", usThai, 0, 'E', {}, 0},
        {"OtherLetter", usThai, 0, 'X', {}, 0},
        {"TFromUsGoesToWhateverIsNext", usGermanThai, 0, 'T', next, 1},
        {"ThirdLayoutActive", usGermanThai, 1, 'T', {}, 1},
        {"TWithUsAloneAddsThai", {"00000409"}, 0, 'T', {next[0], "LoadKeyboardLayout(0000041e,1)"}, 1},
        // clang-format on
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingPlatform platform;
        platform.layouts = row.layouts;
        platform.activeLayout = row.active;
        SwitchKeyboardLayout(platform, row.letter);
        EXPECT_EQ(platform.calls(), row.calls);
        EXPECT_EQ(platform.activeLayout, row.activeAfter);
    }
}

TEST(SelectKeyboardLayout, LoadsThaiOrUsEnglishByExactName)
{
    struct Row {
        const char* name;
        Lines calls;
    };
    const Row rows[] = {
        // clang-format off
        {"Th", {"LoadKeyboardLayout(0000041e,1)"}},
        {"En", {"LoadKeyboardLayout(00000409,1)"}},
        {"th", {}},
        {"EN", {}},
        {"", {}},
        // clang-format on
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingPlatform platform;
        platform.layouts = {"00000409", "0000041e"};
        platform.activeLayout = 1;  // Thai already active: "Th" still asks
        SelectKeyboardLayout(platform, row.name);
        EXPECT_EQ(platform.calls(), row.calls);
    }
}

TEST(NamedKeys, EveryStringIsAcceptedOnUsEnglishAndLeavesNothingHeld)
{
    const char* const all[] = {
        namedkey::Enter,
        namedkey::Tab,
        namedkey::Esc,
        namedkey::Up,
        namedkey::Down,
        namedkey::Left,
        namedkey::Right,
        namedkey::Insert,
        namedkey::Delete,
        namedkey::Home,
        namedkey::End,
        namedkey::PageUp,
        namedkey::PageDown,
        namedkey::PrintScreen,
        namedkey::ScrollLock,
        namedkey::CapsLock,
        namedkey::Copy,
        namedkey::Cut,
        namedkey::Paste,
        namedkey::KeypadDivide,
        namedkey::KeypadMultiply,
        namedkey::KeypadDecimal,
    };
    std::vector<const char*> strings(std::begin(all), std::end(all));
    strings.insert(strings.end(), namedkey::Function.begin(), namedkey::Function.end());
    for (const char* keys : strings) {
        SCOPED_TRACE(keys);
        RecordingPlatform platform;
        RecordingMessages messages;
        EXPECT_TRUE(KeySender(platform, messages).SendKeys(keys, true));
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_FALSE(platform.keyEvents().empty());
        EXPECT_TRUE(platform.heldKeys().empty());
    }
}

}  // namespace
}  // namespace dwell
