#pragma once
// What each key of the keyboards does to the text before the cursor, as word prediction
// must know it: a key types a character, deletes one, leaves the text alone, or may move the
// cursor (and then the context starts afresh). A table, next to the keys it describes.

#include "keyboards/KeyboardPanel.h"

#include <optional>
#include <string_view>

namespace dwell {

struct TypingEffect {
    enum Kind { None, Types, Backspace, EndsWordAndMoves, Moves };
    Kind kind = None;
    char32_t character = 0;  // for Types
};

// The named keys the keyboards send as key sequences, and what each does to the text.
struct NamedKeyEffect {
    std::string_view keys;
    TypingEffect::Kind kind;
    char32_t character;
};
// clang-format off
inline constexpr NamedKeyEffect kNamedKeyEffects[] = {
    {"{ENTER}",      TypingEffect::EndsWordAndMoves, 0},
    {"{TAB}",        TypingEffect::EndsWordAndMoves, 0},
    {"{ESC}",        TypingEffect::Moves,            0},
    {"{UP}",         TypingEffect::Moves,            0},
    {"{DOWN}",       TypingEffect::Moves,            0},
    {"{LEFT}",       TypingEffect::Moves,            0},
    {"{RIGHT}",      TypingEffect::Moves,            0},
    {"{HOME}",       TypingEffect::Moves,            0},
    {"{END}",        TypingEffect::Moves,            0},
    {"{PGUP}",       TypingEffect::Moves,            0},
    {"{PGDN}",       TypingEffect::Moves,            0},
    {"^x",           TypingEffect::Moves,            0},  // Cut and Paste change the text
    {"^v",           TypingEffect::Moves,            0},
    {"^{ESC}",       TypingEffect::Moves,            0},
    // A function key does whatever the application makes of it.
    {"{F1}",         TypingEffect::Moves,            0},
    {"{F2}",         TypingEffect::Moves,            0},
    {"{F3}",         TypingEffect::Moves,            0},
    {"{F4}",         TypingEffect::Moves,            0},
    {"{F5}",         TypingEffect::Moves,            0},
    {"{F6}",         TypingEffect::Moves,            0},
    {"{F7}",         TypingEffect::Moves,            0},
    {"{F8}",         TypingEffect::Moves,            0},
    {"{F9}",         TypingEffect::Moves,            0},
    {"{F10}",        TypingEffect::Moves,            0},
    {"{F11}",        TypingEffect::Moves,            0},
    {"{F12}",        TypingEffect::Moves,            0},
    // The text before the cursor stays as it was.
    {"{DELETE}",     TypingEffect::None,             0},
    {"{INS}",        TypingEffect::None,             0},
    {"^c",           TypingEffect::None,             0},
    {"{NUMLOCK}",    TypingEffect::None,             0},
    {"{SCROLLLOCK}", TypingEffect::None,             0},
    {"{CAPSLOCK}",   TypingEffect::None,             0},
    {"{PRTSC}",      TypingEffect::None,             0},
    // The keypad's characters.
    {"/",            TypingEffect::Types,            '/'},
    {"*",            TypingEffect::Types,            '*'},
    {".",            TypingEffect::Types,            '.'},
};
// clang-format on

// The state of the keyboard when a key acts, as the system has it.
struct KeyState {
    bool shift = false;
    bool caps = false;
    bool ctrlOrAlt = false;
    bool thai = false;
};

// What a control's action did. Any other key sequence (F1, a shortcut) may move the cursor.
TypingEffect typingEffectOf(const KeyControl& control, const KeyState& state);
// The character a character key's scan code types in this state; none when its legends do
// not say (the backslash key under Thai).
std::optional<char32_t> characterOf(int scan, const KeyState& state);

}  // namespace dwell
