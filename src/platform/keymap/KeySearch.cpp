#include "platform/keymap/KeySearch.h"

#include "base/Log.h"
#include "platform/UsKeyboard.h"

#include <xkbcommon/xkbcommon.h>

#include <bit>
#include <memory>
#include <string>

namespace dwell {
namespace {

struct StateDeleter {
    void operator()(xkb_state* state) const { xkb_state_unref(state); }
};

uint32_t maskOf(xkb_keymap* keymap, const char* name)
{
    const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap, name);
    return index == XKB_MOD_INVALID ? 0 : (1u << index);
}

// The Windows shift states of the modifier combinations that select one level of a key.
class ShiftStates {
public:
    explicit ShiftStates(xkb_keymap* keymap)
        : m_shift(maskOf(keymap, XKB_MOD_NAME_SHIFT)),
          m_ctrl(maskOf(keymap, XKB_MOD_NAME_CTRL)),
          m_alt(maskOf(keymap, XKB_MOD_NAME_ALT)),
          m_level3(maskOf(keymap, "Mod5")),
          m_locks(maskOf(keymap, XKB_MOD_NAME_CAPS) | maskOf(keymap, XKB_MOD_NAME_NUM))
    {
    }

    // The state of the fewest modifiers that reach level, or -1 when only a lock or an
    // unusual modifier does (such a level is no key combination the logic can press).
    int forLevel(xkb_keymap* keymap, xkb_keycode_t key, xkb_layout_index_t layout,
                 xkb_level_index_t level) const
    {
        if (level == 0)
            return 0;
        xkb_mod_mask_t masks[16];
        const size_t count =
            xkb_keymap_key_get_mods_for_level(keymap, key, layout, level, masks, std::size(masks));
        int best = -1, bestBits = 99;
        for (size_t i = 0; i < count; ++i) {
            uint32_t rest = masks[i] & ~m_locks;
            if (rest == 0)
                continue;
            const int bits = std::popcount(rest);
            int state = 0;
            take(rest, m_shift, state, 1);
            take(rest, m_ctrl, state, 2);
            take(rest, m_alt, state, 4);
            take(rest, m_level3, state, 2 | 4);  // AltGr is Ctrl+Alt to the logic
            if (rest == 0 && bits < bestBits) {
                best = state;
                bestBits = bits;
            }
        }
        return best;
    }

private:
    static void take(uint32_t& rest, uint32_t mask, int& state, int bits)
    {
        if (mask && (rest & mask)) {
            state |= bits;
            rest &= ~mask;
        }
    }

    uint32_t m_shift, m_ctrl, m_alt, m_level3, m_locks;
};

// The one keysym of a key's level; XKB_KEY_NoSymbol when it has none or several.
xkb_keysym_t symOf(xkb_keymap* keymap, xkb_keycode_t key, xkb_layout_index_t layout,
                   xkb_level_index_t level)
{
    const xkb_keysym_t* syms = nullptr;
    return xkb_keymap_key_get_syms_by_level(keymap, key, layout, level, &syms) == 1
               ? syms[0]
               : XKB_KEY_NoSymbol;
}

// A keymap carries a character under its named keysym or as a Unicode keysym. The keypad's
// own keysyms (KP_Multiply for '*') count only in the keypad's search below, as on the
// system whose calls these are, where '*' is Shift+8.
constexpr xkb_keysym_t kUnicodeKeysymBase = 0x1000000;

}  // namespace

uint16_t findKey(xkb_keymap* keymap, unsigned group, char32_t ch)
{
    const xkb_keysym_t named = xkb_utf32_to_keysym(ch);
    if (!keymap || named == XKB_KEY_NoSymbol)
        return 0xFFFF;
    // A state locked to the group says which of its layouts each key uses there.
    const std::unique_ptr<xkb_state, StateDeleter> state(xkb_state_new(keymap));
    if (!state)
        return 0xFFFF;
    xkb_state_update_mask(state.get(), 0, 0, 0, 0, 0, group);
    const ShiftStates shifts(keymap);
    const xkb_keycode_t first = xkb_keymap_min_keycode(keymap);
    const xkb_keycode_t last = xkb_keymap_max_keycode(keymap);
    for (xkb_level_index_t level = 0; level < 4; ++level) {
        for (xkb_keycode_t key = first; key <= last; ++key) {
            const xkb_layout_index_t layout = xkb_state_key_get_layout(state.get(), key);
            if (layout == XKB_LAYOUT_INVALID
                || level >= xkb_keymap_num_levels_for_key(keymap, key, layout))
                continue;
            const xkb_keysym_t sym = symOf(keymap, key, layout, level);
            if (sym != named && sym != kUnicodeKeysymBase + ch)
                continue;
            const unsigned vkCode = usEvdevToVk(key - kXkbKeycodeOffset);
            const int shift = vkCode ? shifts.forLevel(keymap, key, layout, level) : -1;
            if (shift >= 0)
                return static_cast<uint16_t>(vkCode | (shift << 8));
        }
    }
    // A keypad character that only Num Lock reaches.
    if (const unsigned vkCode = usKeypadVkFor(ch)) {
        const xkb_keycode_t key = usVkToEvdev(vkCode) + kXkbKeycodeOffset;
        const xkb_layout_index_t layout = xkb_state_key_get_layout(state.get(), key);
        if (layout != XKB_LAYOUT_INVALID)
            for (xkb_level_index_t level = 0;
                 level < xkb_keymap_num_levels_for_key(keymap, key, layout); ++level)
                if (xkb_keysym_to_utf32(symOf(keymap, key, layout, level)) == ch)
                    return static_cast<uint16_t>(vkCode);
    }
    return 0xFFFF;
}

void logNoKeyFor(uint8_t vkCode, uint8_t scan)
{
    log::debugWith(log::Category::Keys, [&] {
        return "keybd_event: no key for vk " + std::to_string(vkCode) + ", scan "
               + std::to_string(scan);
    });
}

}  // namespace dwell
