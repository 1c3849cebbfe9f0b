// Keys through the virtual keyboard (or KWin's fake input), and our own keyboard state.
//
// The logic names keys by US virtual key or set-1 scan code; both name a key POSITION, whose
// character depends on the active group. With the virtual keyboard the keymap is ours: US
// English and Thai, uploaded by us, with the group chosen by us, so Thai types even where the
// desktop has no Thai layout. wlroots compositors take modifiers only from the modifiers
// request (a pressed Shift key alone does not shift), so every change of our state is sent.

#include "WaylandPlatformImpl.h"

#include "platform/UsKeyboard.h"

#include "fake-input-client-protocol.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

namespace dwell {
namespace {

// A client binds its keyboard only after the seat announces the new keyboard; a key sent
// before then reaches it only as "already pressed" and types nothing. Measured: 30 ms was
// enough on an idle machine; this leaves room for a busy one.
constexpr std::chrono::milliseconds kKeyboardWarmUp{150};

unsigned evdevFor(uint8_t vkCode, uint8_t scan, uint32_t flags)
{
    return vkCode != 0 ? usVkToEvdev(vkCode) : usScanToEvdev(scan, flags & KEYEVENTF_EXTENDEDKEY);
}

}  // namespace

bool WaylandPlatform::makeKeymap(std::string& error)
{
    if (!m_xkb)
        m_xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    std::string layouts;
    for (const std::string& l : m_layouts)
        layouts += (layouts.empty() ? "" : ",") + l;
    const xkb_rule_names names{"evdev", "pc105", layouts.c_str(), "", ""};
    xkb_keymap* keymap =
        m_xkb ? xkb_keymap_new_from_names(m_xkb, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
    if (!keymap) {
        error = "Cannot compile the keyboard map " + layouts + ": is xkb-data installed?";
        return false;
    }
    // The locks carry over to the new map; held keys were released by the caller.
    uint32_t locked = 0;
    if (m_state)
        locked = xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LOCKED);
    xkb_state_unref(m_state);
    xkb_keymap_unref(m_keymap);
    m_keymap = keymap;
    m_state = xkb_state_new(m_keymap);
    if (m_group >= m_layouts.size())
        m_group = 0;
    xkb_state_update_mask(m_state, 0, 0, locked, 0, 0, m_group);
    return true;
}

void WaylandPlatform::uploadKeymap()
{
    char* text = xkb_keymap_get_as_string(m_keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    if (!text)
        return;
    const size_t size = std::strlen(text) + 1;
    const int fd = memfd_create("dwellpad-keymap", MFD_CLOEXEC);
    bool written = fd >= 0;
    for (size_t done = 0; written && done < size;) {
        const ssize_t n = ::write(fd, text + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        done += written ? static_cast<size_t>(n) : 0;
    }
    std::free(text);
    if (written)
        zwp_virtual_keyboard_v1_keymap(m_keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                       static_cast<uint32_t>(size));
    if (fd >= 0)
        ::close(fd);  // the request carries a copy of it
    sendModifiers();
}

uint32_t WaylandPlatform::modMask(const char* name) const
{
    const xkb_mod_index_t index = xkb_keymap_mod_get_index(m_keymap, name);
    return index == XKB_MOD_INVALID ? 0 : (1u << index);
}

void WaylandPlatform::sendModifiers()
{
    if (!m_keyboard)
        return;
    zwp_virtual_keyboard_v1_modifiers(
        m_keyboard, xkb_state_serialize_mods(m_state, XKB_STATE_MODS_DEPRESSED),
        xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LATCHED),
        xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LOCKED), m_group);
}

void WaylandPlatform::waitForClientsToSeeTheKeyboard()
{
    if (m_keyboardWarm)
        return;
    m_keyboardWarm = true;
    const auto ready = m_keyboardMade + kKeyboardWarmUp;
    if (std::chrono::steady_clock::now() < ready)
        std::this_thread::sleep_until(ready);
}

void WaylandPlatform::sendKey(unsigned evdev, bool down)
{
    if (!alive())
        return;
    if (down)
        waitForClientsToSeeTheKeyboard();
    const uint32_t state = down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED;
    if (m_keyboard)
        zwp_virtual_keyboard_v1_key(m_keyboard, now(), evdev, state);
    else if (m_fakeInput) {
        org_kde_kwin_fake_input_keyboard_key(m_fakeInput, evdev, state);
        if (down)
            m_guard.pressed(HeldInputRecord::Key, evdev + kXkbKeycodeOffset);
        else
            m_guard.released(HeldInputRecord::Key, evdev + kXkbKeycodeOffset);
    }
    if (down && evdev == kEvdevScrollLock)
        m_scrollLock = !m_scrollLock;
    if (down)
        m_keysHeld.insert(evdev);
    else
        m_keysHeld.erase(evdev);
    const uint32_t before = xkb_state_serialize_mods(m_state, XKB_STATE_MODS_EFFECTIVE);
    xkb_state_update_key(m_state, evdev + kXkbKeycodeOffset, down ? XKB_KEY_DOWN : XKB_KEY_UP);
    // Only we choose the group: a key of the map that would switch it does not.
    xkb_state_update_mask(m_state, xkb_state_serialize_mods(m_state, XKB_STATE_MODS_DEPRESSED),
                          xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LATCHED),
                          xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LOCKED), 0, 0, m_group);
    if (xkb_state_serialize_mods(m_state, XKB_STATE_MODS_EFFECTIVE) != before)
        sendModifiers();
}

void WaylandPlatform::setLocked(uint32_t mask, bool on)
{
    uint32_t locked = xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LOCKED);
    locked = on ? (locked | mask) : (locked & ~mask);
    xkb_state_update_mask(m_state, xkb_state_serialize_mods(m_state, XKB_STATE_MODS_DEPRESSED),
                          xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LATCHED), locked, 0, 0,
                          m_group);
    sendModifiers();
}

void WaylandPlatform::keybd_event(uint8_t vkCode, uint8_t scan, uint32_t flags)
{
    const unsigned evdev = evdevFor(vkCode, scan, flags);
    if (evdev == 0)
        return;
    const bool down = !(flags & KEYEVENTF_KEYUP);
    // A keypad digit names the digit; with Num Lock off the same key would be Insert, End,
    // ... So Num Lock is on for the event and goes back to what it was right after. Only
    // the virtual keyboard's lock state is ours to set.
    const uint32_t numLock = modMask(XKB_MOD_NAME_NUM);
    if (m_keyboard && usVkNamesKeypadCharacter(vkCode)
        && !(xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LOCKED) & numLock)) {
        setLocked(numLock, true);
        sendKey(evdev, down);
        setLocked(numLock, false);
    } else {
        sendKey(evdev, down);
    }
    sync();
}

unsigned WaylandPlatform::MapVirtualKey(unsigned code, unsigned mapType)
{
    return usMapVirtualKey(code, mapType);
}

uint16_t WaylandPlatform::VkKeyScan(char32_t ch)
{
    const xkb_keysym_t named = xkb_utf32_to_keysym(ch);
    if (named == XKB_KEY_NoSymbol)
        return 0xFFFF;
    const uint32_t shift = modMask(XKB_MOD_NAME_SHIFT), ctrl = modMask(XKB_MOD_NAME_CTRL),
                   alt = modMask(XKB_MOD_NAME_ALT), level3 = modMask("Mod5"),
                   ignored = modMask(XKB_MOD_NAME_CAPS) | modMask(XKB_MOD_NAME_NUM);
    const xkb_keycode_t first = xkb_keymap_min_keycode(m_keymap);
    const xkb_keycode_t last = xkb_keymap_max_keycode(m_keymap);
    // The lowest level wins, then the lowest key: 'a' is the A key alone, '1' the main row.
    for (xkb_level_index_t level = 0; level < 4; ++level) {
        for (xkb_keycode_t kc = first; kc <= last; ++kc) {
            // The group the key itself uses in ours: out-of-range groups wrap or clamp.
            const xkb_layout_index_t layout = xkb_state_key_get_layout(m_state, kc);
            if (layout == XKB_LAYOUT_INVALID
                || level >= xkb_keymap_num_levels_for_key(m_keymap, kc, layout))
                continue;
            const xkb_keysym_t* syms = nullptr;
            if (xkb_keymap_key_get_syms_by_level(m_keymap, kc, layout, level, &syms) != 1)
                continue;
            if (syms[0] != named && xkb_keysym_to_utf32(syms[0]) != ch)
                continue;
            const unsigned vkCode = usEvdevToVk(kc - kXkbKeycodeOffset);
            if (vkCode == 0)
                continue;
            xkb_mod_mask_t masks[16];
            const size_t count =
                xkb_keymap_key_get_mods_for_level(m_keymap, kc, layout, level, masks, 16);
            int best = -1, bestBits = 99;
            for (size_t i = 0; i < count; ++i) {
                uint32_t rest = masks[i] & ~ignored;
                if (rest == 0 && level != 0)
                    continue;  // reached only through a lock: not a key combination
                int state = 0;
                const int bits = std::popcount(rest);
                if (rest & shift) {
                    state |= 1;
                    rest &= ~shift;
                }
                if (rest & ctrl) {
                    state |= 2;
                    rest &= ~ctrl;
                }
                if (rest & alt) {
                    state |= 4;
                    rest &= ~alt;
                }
                if (level3 && (rest & level3)) {
                    state |= 2 | 4;  // AltGr is Ctrl+Alt to the logic
                    rest &= ~level3;
                }
                if (rest == 0 && bits < bestBits) {
                    best = state;
                    bestBits = bits;
                }
            }
            if (best >= 0)
                return static_cast<uint16_t>(vkCode | (best << 8));
        }
    }
    return 0xFFFF;
}

uint16_t WaylandPlatform::GetKeyState(uint8_t vkCode)
{
    uint16_t result = 0;
    const uint32_t locked = xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LOCKED);
    if (vkCode == vk::Capital && (locked & modMask(XKB_MOD_NAME_CAPS)))
        result |= 1;
    if (vkCode == vk::NumLock && (locked & modMask(XKB_MOD_NAME_NUM)))
        result |= 1;
    if (vkCode == vk::Scroll && m_scrollLock)
        result |= 1;
    bool down = false;
    if (const unsigned evdev = usVkToEvdev(vkCode))
        down = m_keysHeld.contains(evdev);
    for (const UsSidedKey& s : usSidedKeys())
        if (s.vk == vkCode)
            down = m_keysHeld.contains(s.left) || m_keysHeld.contains(s.right);
    if (down)
        result |= 0x8000;
    return result;
}

void WaylandPlatform::SetKeyToggled(uint8_t vkCode, bool on)
{
    switch (vkCode) {
    case vk::Capital:
    case vk::NumLock: {
        const uint32_t mask = modMask(vkCode == vk::Capital ? XKB_MOD_NAME_CAPS : XKB_MOD_NAME_NUM);
        if (m_keyboard) {
            setLocked(mask, on);
        } else if (((xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LOCKED) & mask) != 0) != on) {
            // Fake input has no lock state of its own: the lock key toggles the desktop's.
            const unsigned evdev = usVkToEvdev(vkCode);
            sendKey(evdev, true);
            sendKey(evdev, false);
        }
        break;
    }
    case vk::Scroll:
        // Scroll Lock is no modifier; only its key drives the indicator.
        if (m_scrollLock != on) {
            sendKey(kEvdevScrollLock, true);
            sendKey(kEvdevScrollLock, false);
        }
        break;
    default:
        return;
    }
    sync();
}

}  // namespace dwell
