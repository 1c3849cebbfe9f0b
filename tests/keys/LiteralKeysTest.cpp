// literalKeys: a text with the characters that key sequences read as commands, typed as it
// is. The oracle is the US key table itself: each character must arrive as the one key (and
// Shift) that types it, and nothing else, whatever SendKeys would have made of it bare.

#include "keys/Transcript.h"
#include "keys/keysend.h"
#include "platform/UsKeyboard.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace dwell {
namespace {

std::string hex(unsigned v)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02x", v);
    return buf;
}

// The key events that type text on the US layout, one character after another.
std::vector<std::string> typedAsUs(const std::string& text, bool capsLock)
{
    std::vector<std::string> out;
    for (char c : text) {
        const uint16_t key = usVkKeyScan(static_cast<unsigned char>(c));
        const unsigned vk = key & 0xFF;
        const std::string k = hex(vk) + "," + hex(usVkToScan(vk));
        bool shift = (key >> 8) & 1;
        // Under Caps Lock a letter sent without Shift is a capital: the sender turns it.
        if (capsLock && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            shift = !shift;
        if (shift)
            out.push_back("0x10,0x2a,0");
        out.push_back(k + ",0");
        out.push_back(k + ",2");
        if (shift)
            out.push_back("0x10,0x2a,2");
    }
    return out;
}

struct Row {
    const char* name;
    const char* text;
    bool capsLock;
};
const Row kRows[] = {
    {"PlusCaretPercentTilde", "a+b^c%d~", false},
    {"Parentheses", "(x)", false},
    {"BracketsAndBraces", "[{y}]", false},
    {"ABraceAloneOfEachKind", "}{", false},
    {"PlainWordAndSpace", "world ", false},
    {"CapsLockTurnsTheCaseSoTheWordArrivesAsAsked", "World ", true},
};

class LiteralKeys : public ::testing::TestWithParam<Row> {};

TEST_P(LiteralKeys, EveryCharacterArrivesAsTheKeyThatTypesIt)
{
    const Row& row = GetParam();
    RecordingPlatform platform;
    test::TranscriptMessages messages(platform);
    KeySender sender(platform, messages);
    EXPECT_TRUE(sender.SendKeys(literalKeys(row.text, row.capsLock), true));
    EXPECT_EQ(messages.transcript(), typedAsUs(row.text, row.capsLock));
    EXPECT_TRUE(platform.heldKeys().empty());
}

INSTANTIATE_TEST_SUITE_P(Texts, LiteralKeys, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dwell
