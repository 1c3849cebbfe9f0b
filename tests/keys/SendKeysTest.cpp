// The key-sequence language: each row is a string, the layout it is typed under, and every
// platform call and message box it must produce, in order.

#include "keys/Transcript.h"
#include "keys/keysend.h"

#include <gtest/gtest.h>

#include <optional>

namespace dwell {
namespace {

using Lines = std::vector<std::string>;

constexpr const char* US = "00000409";
constexpr const char* TH = "0000041e";

struct Case {
    const char* name;
    std::string keys;
    Lines transcript;  // key events as "vk,scan,flags", boxes as "box:<text>"
    bool result = true;
    const char* layout = US;
    std::optional<std::string> error = std::nullopt;  // the AppError text when it throws
    bool numLock = false;
};

// Down and up events of one key, and of Shift around it.
Lines tap(const std::string& vkScan, int down = 0, int up = 2)
{
    return {vkScan + "," + std::to_string(down), vkScan + "," + std::to_string(up)};
}
Lines operator+(Lines a, const Lines& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
const Lines ShiftDown{"0x10,0x2a,0"}, ShiftUp{"0x10,0x2a,2"};
const Lines CtrlDown{"0x11,0x1d,0"}, CtrlUp{"0x11,0x1d,2"};
const Lines AltDown{"0x12,0x38,0"}, AltUp{"0x12,0x38,2"};
const Lines A = tap("0x41,0x1e"), B = tap("0x42,0x30"), C = tap("0x43,0x2e");
const Lines Tab = tap("0x09,0x0f"), Enter = tap("0x0d,0x1c"), Left = tap("0x25,0x4b", 1, 3);
const Lines Backspace = tap("0x08,0x0e");

const Case kCases[] = {
    // Plain text and prefixes.
    // clang-format off
    {"EmptyStringReturnsFalse", "", {}, false},
    {"CtrlC", "^c", CtrlDown + C + CtrlUp},
    {"ShiftPrefixCapitalises", "+a", ShiftDown + A + ShiftUp},
    {"CapitalLetterBringsItsOwnShift", "A", ShiftDown + A + ShiftUp},
    {"PrefixAppliesToTheNextKeyOnly", "+ab", ShiftDown + A + ShiftUp + B},
    {"GroupHoldsThePrefixOverEveryKey", "^(ab)", CtrlDown + A + B + CtrlUp},
    {"AltTabTwiceInAGroup", "%({TAB}{TAB})", AltDown + Tab + Tab + AltUp},
    {"PrefixesComeUpShiftCtrlAlt", "%^+a", AltDown + CtrlDown + ShiftDown + A + ShiftUp + CtrlUp + AltUp},
    {"GroupsDoNotNestFirstCloseEndsIt", "^((a)b)", CtrlDown + A + CtrlUp + B},
    {"TildeIsEnter", "^~", CtrlDown + Enter + CtrlUp},
    {"SlashStarDotOnUsEnglish", "/*.", tap("0xbf,0x35") + ShiftDown + tap("0x38,0x09") + ShiftUp + tap("0xbe,0x34")},
    // clang-format on

    // Names in braces.
    // clang-format off
    {"Enter", "{ENTER}", Enter},
    {"HomeIsExtendedOnBothEvents", "{HOME}", tap("0x24,0x47", 1, 3)},
    {"F1IsNotExtended", "{F1}", tap("0x70,0x3b")},
    {"F12", "{F12}", tap("0x7b,0x58")},
    {"StartMenu", "^{ESC}", CtrlDown + tap("0x1b,0x01") + CtrlUp},
    {"PrtScIsThePrintKey", "{PRTSC}", tap("0x2a,0x00")},
    {"ScrollLock", "{SCROLLLOCK}", tap("0x91,0x46")},
    {"CapsLock", "{CAPSLOCK}", tap("0x14,0x3a")},
    {"BackspaceHasThreeNames", "{BS}{BKSP}{BACKSPACE}", Backspace + Backspace + Backspace},
    {"NamesAreUpperCased", "{left}", Left},
    {"RepeatCount", "{LEFT 3}", Left + Left + Left},
    {"RepeatCountZeroPressesNothing", "{LEFT 0}", {}},
    {"RepeatCountIsKeptIn16Bits", "{TAB 65537}{TAB -65535}", Tab + Tab},
    {"OneCharacterIsUpperCased", "{a}", ShiftDown + A + ShiftUp},
    {"OneCharacterWithCountKeepsShiftOverAll", "{a 2}", ShiftDown + A + A + ShiftUp},
    {"PlusInBracesIsTyped", "{+}", ShiftDown + tap("0xbb,0x0d") + ShiftUp},
    {"OpenBrace", "{{}", ShiftDown + tap("0xdb,0x1a") + ShiftUp},
    {"OpenBraceTakesTheThirdCharacterUnseen", "^{{xb", CtrlDown + ShiftDown + tap("0xdb,0x1a") + ShiftUp + CtrlUp + B},
    {"CloseBrace", "{}}", ShiftDown + tap("0xdd,0x1b") + ShiftUp},
    {"DoubleCloseSendsOnlyTheBrace", "{ENTER}}", ShiftDown + tap("0xdd,0x1b") + ShiftUp},
    {"NameKeepsTwentyCharacters", "{TAB 00000000000000002}", {}},
    {"NameCountsCharactersNotBytes", "{\u0E1F 000000000000000002}", A + A, true, TH},
    {"UnmappableCharacterInBracesIsSkippedSilently", "^{\u0E1F}a", CtrlDown + A + CtrlUp},
    // clang-format on

    // Num Lock turns the real lock, without a key event.
    // clang-format off
    {"NumLockTurnsOn", "{NUMLOCK}", {"SetKeyToggled(0x90,1)"}},
    {"NumLockTurnsOff", "{NUMLOCK}", {"SetKeyToggled(0x90,0)"}, true, US, std::nullopt, true},
    {"NumLockIgnoresTheCount", "{NUMLOCK 3}", {"SetKeyToggled(0x90,1)"}},
    // clang-format on

    // Messages and what follows them.
    // clang-format off
    {"UnknownNameIsReportedAndSkipped", "{NOSUCH}a", Lines{"box:Invalid Key Name"} + A},
    {"EmptyNameIsUnknown", "{}", {"box:Invalid Key Name"}},
    {"UnknownNameKeepsThePrefixForTheNextKeyButNotWhileItsBoxIsOpen", "^{NOSUCH}a", CtrlDown + CtrlUp + Lines{"box:Invalid Key Name"} + CtrlDown + A + CtrlUp},
    {"UnmappableCharacterIsReportedAndSkipped", "a\xff" "b", A + Lines{"box:Invalid KeyName"} + B},
    {"MissingCloseStops", "{ENTER", {"box:No Close"}, false},
    {"MissingCloseStopsAfterWhatWasSent", "a{ENTERa", A + Lines{"box:No Close"}, false},
    // clang-format on

    // Modifiers never stay down.
    {"MissingCloseReleasesThePrefixes", "+^{ENTER",
     ShiftDown + CtrlDown + Lines{"box:No Close"} + ShiftUp + CtrlUp, false},
    {"OpenGroupIsReleasedAtTheEnd", "^(ab", CtrlDown + A + B + CtrlUp},
    {"BadCountReleasesThePrefixesBeforeThrowing", "+^{LEFT 1x}",
     ShiftDown + CtrlDown + ShiftUp + CtrlUp, true, US, "'1X' is not a valid integer value"},
    {"SpaceAloneIsABadCount", "{ }", {}, true, US, "'' is not a valid integer value"},

    // Thai Kedmanee.
    {"ThaiCharacterOnItsKey", "\u0E1F\u0E24", A + ShiftDown + A + ShiftUp, true, TH},
    {"ThaiHasNoLatinLetters", "c", {"box:Invalid KeyName"}, true, TH},
    // Applications match shortcuts against the US characters of the keys.
    {"ShortcutsOfLettersThaiLacksUseTheirUsKeys", "^c%f", CtrlDown + C + CtrlUp + AltDown + tap("0x46,0x21") + AltUp, true, TH},
    {"ShiftAloneMakesNoShortcutAndHoldsNothingDuringTheBox", "+c",
     ShiftDown + ShiftUp + Lines{"box:Invalid KeyName"} + ShiftDown + ShiftUp, true, TH},
    // The keypad is the same in every layout.
    {"SlashStarDotOnThai", "/*.",
     tap("0x32,0x03") + tap("0x6a,0x37") + ShiftDown + tap("0xde,0x28") + ShiftUp, true, TH},

    // The text ends at its first NUL, as the zero-terminated strings of the panels do.
    {"TextEndsAtNul", std::string("a\0b", 3), A},
};

class SendKeysGrammar : public testing::TestWithParam<Case> {};

TEST_P(SendKeysGrammar, ProducesExactlyTheseCallsAndBoxes)
{
    const Case& c = GetParam();
    RecordingPlatform platform;
    platform.layouts = {US, TH};
    platform.activeLayout = std::string(c.layout) == TH ? 1 : 0;
    platform.numLock = c.numLock;
    test::TranscriptMessages messages(platform);
    KeySender sender(platform, messages);

    if (c.error) {
        try {
            sender.SendKeys(c.keys, true);
            ADD_FAILURE() << "no error raised";
        } catch (const AppError& e) {
            EXPECT_EQ(e.what(), *c.error);
        }
    } else {
        EXPECT_EQ(sender.SendKeys(c.keys, true), c.result);
    }
    EXPECT_EQ(messages.transcript(), c.transcript);
    for (const std::string& caption : messages.captions)
        EXPECT_EQ(caption, "SendKeys");
    EXPECT_TRUE(platform.heldKeys().empty());
}

INSTANTIATE_TEST_SUITE_P(Strings, SendKeysGrammar, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(SendKeys, WaitFlagChangesNothing)
{
    RecordingPlatform withWait, withoutWait;
    RecordingMessages messages;
    KeySender(withWait, messages).SendKeys("%({TAB}{TAB})^c{NUMLOCK}", true);
    KeySender(withoutWait, messages).SendKeys("%({TAB}{TAB})^c{NUMLOCK}", false);
    EXPECT_EQ(withWait.calls(), withoutWait.calls());
}

TEST(SendKeys, KeepsNothingBetweenCalls)
{
    RecordingPlatform platform;
    RecordingMessages messages;
    KeySender sender(platform, messages);
    sender.SendKeys("^(a", true);
    platform.clear();
    sender.SendKeys("b)", true);
    EXPECT_EQ(platform.keyEvents(),
              (Lines{"keybd_event(0x42,0x30,0)", "keybd_event(0x42,0x30,2)"}));
}

}  // namespace
}  // namespace dwell
