#pragma once
// The keys the panels send as single events rather than as key-sequence strings: character
// keys by scan code, keypad digits, the sticky Shift, Ctrl and Alt, the Caps Lock toggle,
// and the two ways of changing the input language. Also the table of key-sequence strings
// that the panels send for their named keys.

#include "keys/keysend.h"
#include "base/Colors.h"
#include "platform/Platform.h"

#include <array>
#include <vector>
#include <string_view>

namespace dwell {

// One panel's latches. Each keyboard panel that has sticky keys owns one set for its whole
// life; nothing resets them.
struct Latches {
    bool ShiftLatched = false;
    bool CtrlLatched = false;
    bool AltLatched = false;
    bool CapsLatched = false;  // the panel's own belief; never compared with the system
};

enum class Modifier { Shift, Ctrl, Alt };

// Taps the key with this set-1 scan code (down and up), with the virtual key that the scan
// code maps to. A lone key-down would leave the key held, and the X server or the Wayland
// compositor would repeat it.
void PressScanCode(Platform& platform, int scan);

// Taps keypad digit 0-9 (VK_NUMPAD0 + digit, scan byte 0), down and up.
void PressNumpadDigit(Platform& platform, int digit);

// Presses the modifier when latch is false, releases it when true; colours every one of
// the modifier's buttons on the panel (red while held, lime once released); flips latch.
void ToggleStickyModifier(Platform& platform, Modifier modifier, bool& latch,
                          const std::vector<ColorTarget*>& buttons);

// Colours the Caps button (red when capsLatched was false, else lime), sends "{CAPSLOCK}"
// and flips capsLatched.
void ToggleCapsLock(KeySender& sender, bool& capsLatched, ColorTarget& button);

// 'E' (either case): from Thai to the next input language; 'T': from US English to the
// next. Anything else, or another active layout, changes nothing.
void SwitchKeyboardLayout(Platform& platform, char letter);

// "Th" loads and activates Thai, "En" US English (exact case); anything else does nothing.
void SelectKeyboardLayout(Platform& platform, std::string_view name);

// The key that opens the desktop's application menu: the left Windows key (Super), which
// the common Linux desktops bind to their menu, where Ctrl+Esc opens nothing. Every panel's
// Start Menu button sends it through PressStartMenu, so this is the one place to change it.
inline constexpr uint8_t kStartMenuKey = 0x5B;  // VK_LWIN

// Taps the Start menu key, down and up, as the extended key it is.
void PressStartMenu(Platform& platform);

// Key-sequence strings the panels send for their named keys.
namespace namedkey {
inline constexpr const char* Enter = "{ENTER}";  // main and keypad Enter
inline constexpr const char* Tab = "{TAB}";
inline constexpr const char* Esc = "{ESC}";
inline constexpr const char* Up = "{UP}";
inline constexpr const char* Down = "{DOWN}";
inline constexpr const char* Left = "{LEFT}";
inline constexpr const char* Right = "{RIGHT}";
inline constexpr const char* Insert = "{INS}";
inline constexpr const char* Delete = "{DELETE}";
inline constexpr const char* Home = "{HOME}";
inline constexpr const char* End = "{END}";
inline constexpr const char* PageUp = "{PGUP}";
inline constexpr const char* PageDown = "{PGDN}";
inline constexpr const char* PrintScreen = "{PRTSC}";
inline constexpr const char* F1 = "{F1}";
inline constexpr const char* F2 = "{F2}";
inline constexpr const char* F3 = "{F3}";
inline constexpr const char* F4 = "{F4}";
inline constexpr const char* F5 = "{F5}";
inline constexpr const char* F6 = "{F6}";
inline constexpr const char* F7 = "{F7}";
inline constexpr const char* F8 = "{F8}";
inline constexpr const char* F9 = "{F9}";
inline constexpr const char* F10 = "{F10}";
inline constexpr const char* F11 = "{F11}";
inline constexpr const char* F12 = "{F12}";
// F1 to F12 by number: Function[0] is "{F1}".
inline constexpr std::array<const char*, 12> Function{F1, F2, F3, F4, F5, F6,
                                                      F7, F8, F9, F10, F11, F12};
inline constexpr const char* NumLock = "{NUMLOCK}";
inline constexpr const char* ScrollLock = "{SCROLLLOCK}";
inline constexpr const char* CapsLock = "{CAPSLOCK}";  // only through ToggleCapsLock
inline constexpr const char* Copy = "^c";
inline constexpr const char* Cut = "^x";
inline constexpr const char* Paste = "^v";
// Plain characters, typed by whatever key produces them on the current layout.
inline constexpr const char* KeypadDivide = "/";
inline constexpr const char* KeypadMultiply = "*";
inline constexpr const char* KeypadDecimal = ".";
}  // namespace namedkey

}  // namespace dwell
