// The pointer's buttons through the injector, at wherever the pointer is: the desktop
// presses them at its own cursor, no motion needed.

#include "WaylandPlatformImpl.h"

#include "base/Log.h"
#include "platform/MouseButtons.h"

namespace dwell {

void WaylandPlatform::mouse_event(uint32_t flags)
{
    const bool any = forEachButtonEvent(flags, [&](const ButtonEvent& b) {
        log::debugWith(log::Category::Keys, [&] {
            return "button " + std::to_string(b.evdev) + (b.down ? " down" : " up");
        });
        m_injector->button(b.evdev, b.down);
        if (b.down)
            m_buttonsHeld.insert(b.evdev);
        else
            m_buttonsHeld.erase(b.evdev);
    });
    if (any)
        m_injector->sync();
}

}  // namespace dwell
