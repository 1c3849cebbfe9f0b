// The pointer's buttons through XTest, at wherever the pointer is.

#include "X11PlatformImpl.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <array>

namespace dwell {

void X11Platform::mouse_event(uint32_t flags)
{
    // Several flags in one call act in the order the system gives them.
    struct ButtonFlag {
        uint32_t flag;
        unsigned button;
        bool down;
    };
    static constexpr std::array kButtonFlags = {
        ButtonFlag{MOUSEEVENTF_LEFTDOWN, 1, true},
        ButtonFlag{MOUSEEVENTF_LEFTUP, 1, false},
        ButtonFlag{MOUSEEVENTF_RIGHTDOWN, 3, true},
        ButtonFlag{MOUSEEVENTF_RIGHTUP, 3, false},
    };
    bool any = false;
    for (const ButtonFlag& b : kButtonFlags) {
        if (!(flags & b.flag))
            continue;
        // As with keys: the watcher hears of a press before the server, of a release after.
        if (b.down) {
            m_guard.pressed(HeldInputRecord::Button, b.button);
            m_buttonsHeld.insert(b.button);
        }
        XTestFakeButtonEvent(m_display, b.button, b.down ? True : False, CurrentTime);
        if (!b.down) {
            XFlush(m_display);
            m_guard.released(HeldInputRecord::Button, b.button);
            m_buttonsHeld.erase(b.button);
        }
        any = true;
    }
    if (any)
        sync();
}

}  // namespace dwell
