// Input languages as the groups of our own keymap.
//
// With the virtual keyboard the keymap is ours (US English and Thai to begin with): the
// group is chosen here and sent with the modifiers, whatever layouts the desktop has. A
// layout that the logic loads and the keymap lacks is added to it, as on X11. KWin's fake
// input types through the desktop's own layout, which a client cannot switch through the
// protocol: there the calls keep to our record only.

#include "WaylandPlatformImpl.h"

#include <xkbcommon/xkbcommon.h>

#include <array>

namespace dwell {
namespace {

struct LayoutId {
    const char* xkb;      // XKB layout name
    const char* windows;  // Windows keyboard layout identifier
};
// clang-format off
constexpr std::array kLayoutIds = {
    LayoutId{"us", "00000409"},  LayoutId{"th", "0000041e"},  LayoutId{"gb", "00000809"},
    LayoutId{"de", "00000407"},  LayoutId{"fr", "0000040c"},  LayoutId{"ru", "00000419"},
    LayoutId{"jp", "00000411"},  LayoutId{"es", "0000040a"},  LayoutId{"it", "00000410"},
    LayoutId{"pt", "00000816"},  LayoutId{"br", "00010416"},  LayoutId{"nl", "00000413"},
    LayoutId{"se", "0000041d"},  LayoutId{"no", "00000414"},  LayoutId{"dk", "00000406"},
    LayoutId{"fi", "0000040b"},  LayoutId{"pl", "00000415"},  LayoutId{"cz", "00000405"},
    LayoutId{"hu", "0000040e"},  LayoutId{"tr", "0000041f"},  LayoutId{"gr", "00000408"},
    LayoutId{"ua", "00000422"},  LayoutId{"kr", "00000412"},  LayoutId{"cn", "00000804"},
    LayoutId{"tw", "00000404"},  LayoutId{"vn", "0000042a"},  LayoutId{"ch", "00000807"},
    LayoutId{"be", "0000080c"},  LayoutId{"ca", "00001009"},  LayoutId{"il", "0000040d"},
    LayoutId{"ara", "00000401"}, LayoutId{"in", "00004009"},  LayoutId{"latam", "0000080a"},
};
// clang-format on

constexpr const char* kUnknownLayout = "00000000";
constexpr size_t kMaxGroups = 4;  // XKB_MAX_GROUPS

}  // namespace

std::string WaylandPlatform::GetKeyboardLayoutName()
{
    if (m_group >= m_layouts.size())
        return kUnknownLayout;
    for (const LayoutId& l : kLayoutIds)
        if (m_layouts[m_group] == l.xkb)
            return l.windows;
    return kUnknownLayout;
}

void WaylandPlatform::ActivateKeyboardLayout(uintptr_t hkl, unsigned)
{
    // HKL_NEXT and HKL_PREV (0) walk the groups in order; a handle names no group here.
    if ((hkl != HKL_NEXT && hkl != 0) || m_layouts.empty())
        return;
    const size_t count = m_layouts.size();
    m_group = static_cast<unsigned>((m_group + (hkl == HKL_NEXT ? 1 : count - 1)) % count);
    xkb_state_update_mask(m_state, xkb_state_serialize_mods(m_state, XKB_STATE_MODS_DEPRESSED),
                          xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LATCHED),
                          xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LOCKED), 0, 0, m_group);
    sendModifiers();
    sync();
}

void WaylandPlatform::LoadKeyboardLayout(const std::string& id, unsigned flags)
{
    const char* xkbName = nullptr;
    for (const LayoutId& l : kLayoutIds)
        if (id == l.windows)
            xkbName = l.xkb;
    if (!xkbName)
        return;
    int group = -1;
    for (size_t i = 0; i < m_layouts.size() && group < 0; ++i)
        if (m_layouts[i] == xkbName)
            group = static_cast<int>(i);
    if (group < 0) {
        if (!m_keyboard)
            return;  // the desktop's layouts are not ours to extend
        // At most four groups exist: the new layout takes the last one when all are in use.
        std::vector<std::string> layouts = m_layouts;
        if (layouts.size() >= kMaxGroups)
            layouts.resize(kMaxGroups - 1);
        layouts.emplace_back(xkbName);
        const std::vector<std::string> before = m_layouts;
        m_layouts = layouts;
        // A new keymap comes with no key held: release ours first.
        ReleaseAllHeld();
        std::string error;
        if (!makeKeymap(error)) {
            m_layouts = before;
            return;
        }
        uploadKeymap();
        group = static_cast<int>(m_layouts.size()) - 1;
        if (!(flags & KLF_ACTIVATE)) {
            sync();
            return;
        }
    } else if (!(flags & KLF_ACTIVATE)) {
        return;
    }
    m_group = static_cast<unsigned>(group);
    xkb_state_update_mask(m_state, xkb_state_serialize_mods(m_state, XKB_STATE_MODS_DEPRESSED),
                          xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LATCHED),
                          xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LOCKED), 0, 0, m_group);
    sendModifiers();
    sync();
}

}  // namespace dwell
