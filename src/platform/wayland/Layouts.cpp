// Input languages as the groups of the keyboard the keys go through: our own keymap with the
// virtual keyboard (US English and Thai to begin with, a layout loaded later added to it), the
// desktop's elsewhere, where the injector says what can be switched.

#include "WaylandPlatformImpl.h"

#include "base/Log.h"
#include "platform/keymap/LayoutIds.h"

namespace dwell {

std::string WaylandPlatform::GetKeyboardLayoutName()
{
    m_injector->refreshLayouts(*m_keyboard);
    return m_keyboard->layoutId();
}

void WaylandPlatform::ActivateKeyboardLayout(uintptr_t hkl, unsigned)
{
    // HKL_NEXT and HKL_PREV (0) walk the groups in order; a handle names no group here.
    if (hkl != HKL_NEXT && hkl != 0)
        return;
    m_injector->refreshLayouts(*m_keyboard);
    const size_t count = m_keyboard->layouts().size();
    const unsigned next =
        static_cast<unsigned>((m_keyboard->group() + (hkl == HKL_NEXT ? 1 : count - 1)) % count);
    m_injector->activateGroup(*m_keyboard, next);
    m_injector->sync();
}

int WaylandPlatform::groupFor(const std::string& xkbLayout)
{
    const int group = m_keyboard->groupOf(xkbLayout);
    return group >= 0 ? group : m_injector->addLayout(*m_keyboard, xkbLayout);
}

void WaylandPlatform::LoadKeyboardLayout(const std::string& id, unsigned flags)
{
    const std::string xkbLayout = xkbLayoutToLoad(id);
    if (xkbLayout.empty())
        return;
    m_injector->refreshLayouts(*m_keyboard);
    const int group = groupFor(xkbLayout);
    if (group >= 0 && (flags & KLF_ACTIVATE))
        m_injector->activateGroup(*m_keyboard, static_cast<unsigned>(group));
    m_injector->sync();
    log::debugWith(log::Category::Keys, [&] {
        return "LoadKeyboardLayout " + id + ": the keyboard types " + m_keyboard->layoutId();
    });
}

}  // namespace dwell
