#pragma once
// The US keyboard as the logic sees it: each virtual key with its set-1 scan code and the
// Linux evdev code of the key that carries it. Pure data, shared by every Platform.

#include <cstdint>
#include <span>

namespace dwell {

struct UsKey {
    uint8_t vk;      // Windows virtual-key code
    uint8_t scan;    // set-1 make code (without the E0 prefix); 0 when the key has none
    uint16_t evdev;  // Linux input event code (X keycode = evdev + 8); 0 when none
};

// Every row; where several virtual keys share a scan code, the first row with that code
// is the one a scan code maps back to.
std::span<const UsKey> usKeyboard();

// MapVirtualKey on the US layout, as every Platform answers it: MAPVK_VK_TO_VSC gives the
// scan code of a virtual key, MAPVK_VSC_TO_VK the reverse; 0 when there is none, and for any
// other map type.
unsigned usMapVirtualKey(unsigned code, unsigned mapType);
// The two directions of it: vk -> scan and scan -> vk; 0 when none.
unsigned usVkToScan(unsigned vk);
unsigned usScanToVk(unsigned scan);
// The evdev code of the key that carries vk, 0 when none.
unsigned usVkToEvdev(unsigned vk);
// The virtual key of the key with this evdev code, 0 when none.
unsigned usEvdevToVk(unsigned evdev);
// The evdev code of the key that a set-1 make code names; extended when the code follows an
// E0 prefix (KEYEVENTF_EXTENDEDKEY). 0 when no key has it.
unsigned usScanToEvdev(unsigned scan, bool extended);

// Whether vk is a keypad key that names a character (a digit or the decimal point): with Num
// Lock off the same keys would be Insert, End, Delete, ...
bool usVkNamesKeypadCharacter(unsigned vk);
// The keypad key that types ch (a digit, ".", "*", "+", "-", "/"), as its virtual key; 0 when
// no keypad key does. The keypad is the same in every layout: a layout without the character
// elsewhere still types it there (keybd_event turns Num Lock on for a keypad digit).
unsigned usKeypadVkFor(char32_t ch);

// X and XKB keycodes are evdev codes + 8.
inline constexpr unsigned kXkbKeycodeOffset = 8;
inline constexpr unsigned kEvdevScrollLock = 70;

// A generic modifier's virtual key (Shift, Ctrl, Alt) and the evdev codes of the left and
// right keys that it stands for.
struct UsSidedKey {
    uint8_t vk;
    uint16_t left, right;
};
std::span<const UsSidedKey> usSidedKeys();

// The key that types ch on the US English layout, in VkKeyScan's form (virtual key low,
// shift state high: 1 Shift); 0xFFFF when no key types it. Where applications look for a
// shortcut such as Ctrl+C, whatever layout is active.
uint16_t usVkKeyScan(char32_t ch);

}  // namespace dwell
