#pragma once
// VkKeyScan on an XKB keymap, for every platform: the X11 platform reads the server's keymap,
// the Wayland platform its own or the desktop's. No X and no Wayland here.

#include <cstdint>

struct xkb_keymap;

namespace dwell {

// The key that types ch in group of keymap, in VkKeyScan's form: the US virtual key of its
// position in the low byte, the shift state that reaches its level (1 Shift, 2 Ctrl, 4 Alt;
// AltGr counts as Ctrl+Alt) in the high byte. The lowest level wins, then the lowest key, so
// 'a' is the A key alone and '1' the main row's. A group the key lacks wraps or clamps as the
// key says. A keypad character that only Num Lock reaches is its keypad key with no shift
// (keybd_event turns Num Lock on around a keypad digit). 0xFFFF when no key types it.
uint16_t findKey(xkb_keymap* keymap, unsigned group, char32_t ch);

// The debug log's line for a keybd_event that reaches no key.
void logNoKeyFor(uint8_t vkCode, uint8_t scan);

}  // namespace dwell
