// The pointer's buttons through the virtual pointer (or KWin's fake input), at wherever the
// pointer is: the compositor presses them at its own cursor, no motion needed.

#include "WaylandPlatformImpl.h"

#include "fake-input-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <array>
#include <linux/input-event-codes.h>

namespace dwell {

unsigned WaylandPlatform::xButton(unsigned evdevButton)
{
    return evdevButton == BTN_LEFT     ? 1
           : evdevButton == BTN_MIDDLE ? 2
           : evdevButton == BTN_RIGHT  ? 3
                                       : 0;
}

void WaylandPlatform::mouse_event(uint32_t flags)
{
    if ((!m_pointer && !m_fakeInput) || !alive())
        return;
    // Several flags in one call act in the order the system gives them.
    struct ButtonFlag {
        uint32_t flag;
        unsigned button;
        bool down;
    };
    static constexpr std::array kButtonFlags = {
        ButtonFlag{MOUSEEVENTF_LEFTDOWN, BTN_LEFT, true},
        ButtonFlag{MOUSEEVENTF_LEFTUP, BTN_LEFT, false},
        ButtonFlag{MOUSEEVENTF_RIGHTDOWN, BTN_RIGHT, true},
        ButtonFlag{MOUSEEVENTF_RIGHTUP, BTN_RIGHT, false},
    };
    bool any = false;
    for (const ButtonFlag& b : kButtonFlags) {
        if (!(flags & b.flag))
            continue;
        const uint32_t state =
            b.down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED;
        if (m_pointer) {
            zwlr_virtual_pointer_v1_button(m_pointer, now(), b.button, state);
            zwlr_virtual_pointer_v1_frame(m_pointer);
        } else {
            org_kde_kwin_fake_input_button(m_fakeInput, b.button, state);
            if (b.down)
                m_guard.pressed(HeldInputRecord::Button, xButton(b.button));
            else
                m_guard.released(HeldInputRecord::Button, xButton(b.button));
        }
        if (b.down)
            m_buttonsHeld.insert(b.button);
        else
            m_buttonsHeld.erase(b.button);
        any = true;
    }
    if (any)
        sync();
}

}  // namespace dwell
