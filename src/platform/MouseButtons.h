#pragma once
// The pointer buttons of mouse_event, for every Platform: which button events its flags
// stand for, in the order the system acts on them, and the two numberings of a button (the
// Linux input code the compositors take, the X number that XTest and the watcher's records
// use). Pure data.

#include <array>
#include <cstdint>

namespace dwell {

struct ButtonEvent {
    uint32_t flag;   // MOUSEEVENTF_*
    unsigned evdev;  // BTN_LEFT, BTN_RIGHT
    bool down;
};

// Several flags in one call act in this order.
inline constexpr std::array<ButtonEvent, 4> kMouseEventButtons = {{
    {0x0002, 0x110, true},   // MOUSEEVENTF_LEFTDOWN: BTN_LEFT
    {0x0004, 0x110, false},  // MOUSEEVENTF_LEFTUP
    {0x0008, 0x111, true},   // MOUSEEVENTF_RIGHTDOWN: BTN_RIGHT
    {0x0010, 0x111, false},  // MOUSEEVENTF_RIGHTUP
}};

// Calls act for each button event that flags stand for, in their order; whether there was one.
template <typename Act>
bool forEachButtonEvent(uint32_t flags, Act&& act)
{
    bool any = false;
    for (const ButtonEvent& b : kMouseEventButtons)
        if (flags & b.flag) {
            act(b);
            any = true;
        }
    return any;
}

// The X number of a button (1 left, 2 middle, 3 right); 0 for any other.
constexpr unsigned xButtonOf(unsigned evdev)
{
    return evdev == 0x110 ? 1 : evdev == 0x112 ? 2 : evdev == 0x111 ? 3 : 0;
}
// The input code of an X button number; 0 for any other.
constexpr unsigned evdevButtonOf(unsigned xButton)
{
    return xButton == 1 ? 0x110 : xButton == 2 ? 0x112 : xButton == 3 ? 0x111 : 0;
}

}  // namespace dwell
