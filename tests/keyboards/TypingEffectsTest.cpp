// What each key of the full and the typing keyboard does to the text before the cursor, as
// word prediction reads it: the keyboards' own tables checked against the table of effects.

#include "keyboards/TypingEffects.h"
#include "keyboards/CharKeys.h"
#include "keyboards/KFullKeys.h"
#include "keyboards/KTypeKeys.h"

#include <gtest/gtest.h>

#include <string>

namespace dwell {
namespace {

const KeyControl& control(const KeyboardPlan& plan, const std::string& name)
{
    for (const KeyControl& c : plan.controls)
        if (name == c.name)
            return c;
    throw std::runtime_error("no control " + name);
}

// Every key sequence the two keyboards send is in the table, so none falls to the default
// (a cursor that may have moved) by oversight.
TEST(TypingEffects, EveryNamedKeyOfBothKeyboardsIsInTheTable)
{
    for (const KeyboardPlan* plan : {&kfull::kPlan, &ktype::kPlan})
        for (const KeyControl& c : plan->controls) {
            if (c.action != &keyaction::keys)
                continue;
            bool listed = false;
            for (const NamedKeyEffect& e : kNamedKeyEffects)
                listed = listed || e.keys == c.keys;
            EXPECT_TRUE(listed) << plan->title << " " << c.name << " sends " << c.keys;
        }
}

struct KeyRow {
    const char* name;
    const char* control;
    TypingEffect::Kind kind;
    char32_t character = 0;
};
const KeyRow kKeyRows[] = {
    {"EnterEndsTheWord", "BtnEnter", TypingEffect::EndsWordAndMoves},
    {"KeypadEnterEndsTheWord", "BtnEnterPad", TypingEffect::EndsWordAndMoves},
    {"TabEndsTheWord", "BtnTab", TypingEffect::EndsWordAndMoves},
    {"EscMoves", "BtnESC", TypingEffect::Moves},
    {"UpMoves", "BtnUp", TypingEffect::Moves},
    {"DownMoves", "BtnDown", TypingEffect::Moves},
    {"LeftMoves", "BtnLeft", TypingEffect::Moves},
    {"RightMoves", "BtnRight", TypingEffect::Moves},
    {"HomeMoves", "BtnHome", TypingEffect::Moves},
    {"EndMoves", "btnEnd", TypingEffect::Moves},
    {"PageUpMoves", "BtnPgup", TypingEffect::Moves},
    {"PageDownMoves", "BtnPgdn", TypingEffect::Moves},
    {"CutMoves", "BtnCut", TypingEffect::Moves},
    {"PasteMoves", "BtnPate", TypingEffect::Moves},
    {"StartMenuMoves", "BtnStartmenu", TypingEffect::Moves},
    {"F1Moves", "btnF1", TypingEffect::Moves},
    {"BackspaceEdits", "BtnBackspc", TypingEffect::Backspace},
    {"SpaceTypesASpace", "BtnSpc", TypingEffect::Types, U' '},
    {"KeypadDigitTypesIt", "Btnpad5", TypingEffect::Types, U'5'},
    {"KeypadMinusTypesIt", "BtnpadMinus", TypingEffect::Types, U'-'},
    {"KeypadDotTypesIt", "BtnPaddot", TypingEffect::Types, U'.'},
    {"CopyLeavesTheText", "BtnCopy", TypingEffect::None},
    {"DeleteLeavesTheTextBeforeTheCursor", "BtnDel", TypingEffect::None},
    {"ShiftLatchLeavesTheText", "BtnSHift", TypingEffect::None},
    {"EnThLeavesTheText", "BtnChangeFont", TypingEffect::None},
    {"CapsLockLeavesTheText", "BtnCaplock", TypingEffect::None},
};

class KeyEffect : public ::testing::TestWithParam<KeyRow> {};

TEST_P(KeyEffect, OnTheFullKeyboard)
{
    const KeyRow& row = GetParam();
    const TypingEffect e = typingEffectOf(control(kfull::kPlan, row.control), {});
    EXPECT_EQ(e.kind, row.kind);
    if (row.kind == TypingEffect::Types) {
        EXPECT_EQ(e.character, row.character);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyEffect, ::testing::ValuesIn(kKeyRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The typing keyboard's named keys act alike.
TEST(TypingEffects, TheTypingKeyboardsEnterTabAndEditingKeysActAsTheFullKeyboards)
{
    for (const char* name : {"BtnEnter", "BtnTab", "BtnHome", "btnEnd", "BtnPgup", "BtnPgdn",
                             "BtnBackspc", "BtnSpc", "BtnDel", "BtnCut", "BtnPate", "BtnCopy"})
        EXPECT_EQ(typingEffectOf(control(ktype::kPlan, name), {}).kind,
                  typingEffectOf(control(kfull::kPlan, name), {}).kind)
            << name;
}

struct CharRow {
    const char* name;
    int scan;
    KeyState state;
    TypingEffect::Kind kind;
    char32_t character;
};
const CharRow kCharRows[] = {
    {"ALetter", 30, {}, TypingEffect::Types, U'a'},
    {"ShiftMakesACapital", 30, {.shift = true}, TypingEffect::Types, U'A'},
    {"CapsLockMakesACapital", 30, {.caps = true}, TypingEffect::Types, U'A'},
    {"ShiftUnderCapsLockASmallLetter",
     30,
     {.shift = true, .caps = true},
     TypingEffect::Types,
     U'a'},
    {"CapsLockLeavesDigits", 2, {.caps = true}, TypingEffect::Types, U'1'},
    {"ShiftedDigitKey", 2, {.shift = true}, TypingEffect::Types, U'!'},
    {"ThaiLetter", 30, {.thai = true}, TypingEffect::Types, U'ฟ'},
    {"ShiftedThaiLetter", 30, {.shift = true, .thai = true}, TypingEffect::Types, U'ฤ'},
    {"ThaiVowelAbove", 21, {.thai = true}, TypingEffect::Types, U'\u0E31'},
    {"WithCtrlOrAltAShortcut", 30, {.ctrlOrAlt = true}, TypingEffect::Moves, 0},
    {"TheGraveAccentKeyPressesEsc", 1, {}, TypingEffect::Moves, 0},
    {"BackslashUnderThaiIsUnknown", 43, {.thai = true}, TypingEffect::Moves, 0},
};

class CharEffect : public ::testing::TestWithParam<CharRow> {};

TEST_P(CharEffect, ComesFromTheKeysLegends)
{
    const CharRow& row = GetParam();
    KeyControl key{};
    key.action = &keyaction::scan;
    key.code = row.scan;
    const TypingEffect e = typingEffectOf(key, row.state);
    EXPECT_EQ(e.kind, row.kind);
    EXPECT_EQ(e.character, row.character);
}

INSTANTIATE_TEST_SUITE_P(Keys, CharEffect, ::testing::ValuesIn(kCharRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dwell
