#include "keyboards/TypingEffects.h"

#include "base/Utf8.h"
#include "keyboards/CharKeys.h"

namespace dwell {

namespace {

constexpr int kScanEsc = 1;
constexpr int kScanBackspace = 14;
constexpr int kScanSpace = 57;
constexpr int kScanKeypadMinus = 74;
constexpr int kScanKeypadPlus = 78;

std::optional<char32_t> single(const char* legend)
{
    if (!legend || !*legend)
        return std::nullopt;
    char32_t c = 0;
    const std::string_view text(legend);
    if (utf8::decodeOne(text, c) != text.size())
        return std::nullopt;
    return c;
}

}  // namespace

std::optional<char32_t> characterOf(int scan, const KeyState& state)
{
    for (const CharKey& key : kCharKeys) {
        if (key.scan != scan || scan == kScanEsc)
            continue;
        const KeyLegends& l = key.legends;
        if (state.thai)
            return single(state.shift ? l.thUpper : l.thLower);
        if (!*l.enLower) {
            // A letter: Shift and Caps Lock each turn it to a capital, both together back.
            const std::optional<char32_t> upper = single(l.enUpper);
            if (!upper)
                return std::nullopt;
            return state.shift != state.caps ? *upper : *upper - 'A' + 'a';
        }
        return single(state.shift ? l.enUpper : l.enLower);
    }
    return std::nullopt;
}

TypingEffect typingEffectOf(const KeyControl& control, const KeyState& state)
{
    if (control.action == &keyaction::scan) {
        switch (control.code) {
        case kScanSpace:
            return {TypingEffect::Types, U' '};
        case kScanBackspace:
            return {TypingEffect::Backspace, 0};
        case kScanKeypadMinus:
            return {TypingEffect::Types, U'-'};
        case kScanKeypadPlus:
            return {TypingEffect::Types, U'+'};
        default:
            break;
        }
        // A character with Ctrl or Alt held is a shortcut, whose effect nobody can tell.
        if (state.ctrlOrAlt)
            return {TypingEffect::Moves, 0};
        if (const std::optional<char32_t> c = characterOf(control.code, state))
            return {TypingEffect::Types, *c};
        return {TypingEffect::Moves, 0};  // Esc (the grave-accent key's picture), or unknown
    }
    if (control.action == &keyaction::digit)
        return {TypingEffect::Types, static_cast<char32_t>(U'0' + control.code)};
    if (control.action == &keyaction::keys) {
        for (const NamedKeyEffect& e : kNamedKeyEffects)
            if (control.keys && e.keys == control.keys)
                return {e.kind, e.character};
        return {TypingEffect::Moves, 0};
    }
    if (control.action == &keyaction::startMenu)
        return {TypingEffect::Moves, 0};
    // Latches, the input language, the panel's own buttons: no text changes.
    return {};
}

}  // namespace dwell
