#include "platform/keymap/KeymapModel.h"

#include "platform/Platform.h"
#include "platform/UsKeyboard.h"
#include "platform/keymap/KeySearch.h"
#include "platform/keymap/LayoutIds.h"

#include <xkbcommon/xkbcommon.h>

#include <cstdlib>

namespace dwell {
namespace {

// "us,th" and ",": the layouts and their variants as XKB rule names take them.
void splitNames(const std::vector<std::string>& layouts, std::string& names, std::string& variants)
{
    for (size_t i = 0; i < layouts.size(); ++i) {
        const std::string& l = layouts[i];
        const size_t plus = l.find('+');
        names += (i ? "," : "") + l.substr(0, plus);
        variants += (i ? "," : "") + (plus == std::string::npos ? "" : l.substr(plus + 1));
    }
}

}  // namespace

KeymapModel::KeymapModel() : m_context(xkb_context_new(XKB_CONTEXT_NO_FLAGS))
{
    std::string error;
    setLayouts({"us", "th"}, error);
}

KeymapModel::~KeymapModel()
{
    xkb_state_unref(m_state);
    xkb_keymap_unref(m_keymap);
    xkb_context_unref(m_context);
}

bool KeymapModel::setLayouts(const std::vector<std::string>& layouts, std::string& error)
{
    if (layouts.empty() || layouts.size() > kMaxGroups) {
        error = "A keymap holds one to four layouts, not " + std::to_string(layouts.size());
        return false;
    }
    std::string names, variants;
    splitNames(layouts, names, variants);
    const xkb_rule_names rules{"evdev", "pc105", names.c_str(), variants.c_str(), ""};
    xkb_keymap* keymap =
        m_context ? xkb_keymap_new_from_names(m_context, &rules, XKB_KEYMAP_COMPILE_NO_FLAGS)
                  : nullptr;
    if (!keymap) {
        error = "Cannot compile the keyboard map " + names + ": is xkb-data installed?";
        return false;
    }
    // The locks carry over to the new map; the caller has released the keys it held.
    const uint32_t locked = m_state ? xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LOCKED) : 0;
    xkb_state_unref(m_state);
    xkb_keymap_unref(m_keymap);
    m_keymap = keymap;
    m_state = xkb_state_new(m_keymap);
    m_layouts = layouts;
    m_keysDown.clear();
    if (m_group >= m_layouts.size())
        m_group = 0;
    xkb_state_update_mask(m_state, 0, 0, locked, 0, 0, m_group);
    return true;
}

int KeymapModel::addLayout(const std::string& layout, std::string& error)
{
    std::vector<std::string> layouts = m_layouts;
    if (layouts.size() >= kMaxGroups)
        layouts.resize(kMaxGroups - 1);
    layouts.push_back(layout);
    if (!setLayouts(layouts, error))
        return -1;
    return static_cast<int>(m_layouts.size()) - 1;
}

int KeymapModel::groupOf(std::string_view layout) const
{
    for (size_t i = 0; i < m_layouts.size(); ++i) {
        const std::string_view name = m_layouts[i];
        if (name.substr(0, name.find('+')) == layout.substr(0, layout.find('+')))
            return static_cast<int>(i);
    }
    return -1;
}

void KeymapModel::setGroup(unsigned group)
{
    if (group < m_layouts.size()) {
        m_group = group;
        applyGroup();
    }
}

std::string KeymapModel::layoutId() const
{
    return m_group < m_layouts.size() ? windowsLayoutId(m_layouts[m_group]) : kUnknownLayoutId;
}

void KeymapModel::applyGroup()
{
    xkb_state_update_mask(m_state, xkb_state_serialize_mods(m_state, XKB_STATE_MODS_DEPRESSED),
                          xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LATCHED),
                          xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LOCKED), 0, 0, m_group);
}

bool KeymapModel::press(unsigned evdev, bool down)
{
    if (down == m_keysDown.contains(evdev))
        return false;  // XKB counts a second press of a held key as another key
    const Masks before = masks();
    if (down && evdev == kEvdevScrollLock)
        m_scrollLock = !m_scrollLock;
    if (down)
        m_keysDown.insert(evdev);
    else
        m_keysDown.erase(evdev);
    xkb_state_update_key(m_state, evdev + kXkbKeycodeOffset, down ? XKB_KEY_DOWN : XKB_KEY_UP);
    // Only we choose the group: a key of the map that would switch it does not.
    applyGroup();
    return masks() != before;
}

uint32_t KeymapModel::modMask(const char* name) const
{
    const xkb_mod_index_t index = xkb_keymap_mod_get_index(m_keymap, name);
    return index == XKB_MOD_INVALID ? 0 : (1u << index);
}

bool KeymapModel::locked(Lock lock) const
{
    const uint32_t mods = xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LOCKED);
    switch (lock) {
    case Lock::Caps:
        return mods & modMask(XKB_MOD_NAME_CAPS);
    case Lock::Num:
        return mods & modMask(XKB_MOD_NAME_NUM);
    case Lock::Scroll:
        return m_scrollLock;
    }
    return false;
}

uint16_t KeymapModel::VkKeyScan(char32_t ch) const
{
    return findKey(m_keymap, m_group, ch);
}

uint16_t KeymapModel::GetKeyState(uint8_t vkCode) const
{
    uint16_t result = 0;
    if ((vkCode == vk::Capital && locked(Lock::Caps))
        || (vkCode == vk::NumLock && locked(Lock::Num))
        || (vkCode == vk::Scroll && locked(Lock::Scroll)))
        result |= 1;
    bool down = false;
    if (const unsigned evdev = usVkToEvdev(vkCode))
        down = isDown(evdev);
    for (const UsSidedKey& s : usSidedKeys())
        if (s.vk == vkCode)
            down = isDown(s.left) || isDown(s.right);
    if (down)
        result |= 0x8000;
    return result;
}

KeymapModel::Masks KeymapModel::masks() const
{
    return {xkb_state_serialize_mods(m_state, XKB_STATE_MODS_DEPRESSED),
            xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LATCHED),
            xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LOCKED), m_group};
}

std::string KeymapModel::keymapText() const
{
    char* text = xkb_keymap_get_as_string(m_keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    if (!text)
        return {};
    std::string out(text);
    std::free(text);
    return out;
}

}  // namespace dwell
