// The pointer's buttons through XTest, at wherever the pointer is.

#include "X11PlatformImpl.h"

#include "platform/MouseButtons.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace dwell {

void X11Platform::mouse_event(uint32_t flags)
{
    const bool any = forEachButtonEvent(flags, [&](const ButtonEvent& b) {
        const unsigned button = xButtonOf(b.evdev);
        // As with keys: the watcher hears of a press before the server, of a release after.
        if (b.down) {
            m_guard.pressed(HeldInputRecord::Button, button);
            m_buttonsHeld.insert(button);
        }
        XTestFakeButtonEvent(m_display, button, b.down ? True : False, CurrentTime);
        if (!b.down) {
            XFlush(m_display);
            m_guard.released(HeldInputRecord::Button, button);
            m_buttonsHeld.erase(button);
        }
    });
    if (any)
        sync();
}

}  // namespace dwell
