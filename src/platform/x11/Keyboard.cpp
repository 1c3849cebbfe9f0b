// Keys through XTest; key and lock state through XKB.
//
// The logic names keys by US virtual key or set-1 scan code. Both name a key POSITION: the
// character it gives depends on the active group, as on the system these codes come from.

#include "X11PlatformImpl.h"

#include "base/Log.h"
#include "platform/UsKeyboard.h"
#include "platform/keymap/KeySearch.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace dwell {
namespace {

unsigned numLockMask(Display* d)
{
    const unsigned mask = XkbKeysymToModifiers(d, XK_Num_Lock);
    return mask ? mask : Mod2Mask;
}

bool keymapHas(const char keys[32], unsigned keycode)
{
    return keycode < 256 && (keys[keycode / 8] & (1 << (keycode % 8)));
}

}  // namespace

unsigned X11Platform::keycodeFor(uint8_t vkCode, uint8_t scan, uint32_t flags) const
{
    const unsigned evdev =
        vkCode != 0 ? usVkToEvdev(vkCode) : usScanToEvdev(scan, flags & KEYEVENTF_EXTENDEDKEY);
    return evdev ? evdev + kXkbKeycodeOffset : 0;
}

void X11Platform::fakeKey(unsigned keycode, bool down)
{
    // The watcher learns of a press before the server gets it, and of a release after:
    // whenever the program might end, it knows of every key the server may hold for us.
    if (down) {
        m_guard.pressed(HeldInputRecord::Key, keycode);
        m_keysHeld.insert(keycode);
    }
    XTestFakeKeyEvent(m_display, keycode, down ? True : False, CurrentTime);
    if (!down) {
        XFlush(m_display);
        m_guard.released(HeldInputRecord::Key, keycode);
        m_keysHeld.erase(keycode);
    }
}

bool X11Platform::numLockOn()
{
    XkbStateRec state;
    if (XkbGetState(m_display, XkbUseCoreKbd, &state) != Success) {
        log::warning(log::Category::Platform, "XkbGetState failed: Num Lock taken to be off");
        return false;
    }
    return (state.locked_mods & numLockMask(m_display)) != 0;
}

void X11Platform::lockNumLock(bool on)
{
    const unsigned mask = numLockMask(m_display);
    XkbLockModifiers(m_display, XkbUseCoreKbd, mask, on ? mask : 0);
}

void X11Platform::keybd_event(uint8_t vkCode, uint8_t scan, uint32_t flags)
{
    const unsigned keycode = keycodeFor(vkCode, scan, flags);
    if (keycode == 0) {
        logNoKeyFor(vkCode, scan);
        return;
    }
    log::debugWith(log::Category::Keys, [&] {
        return "key " + std::to_string(keycode) + ((flags & KEYEVENTF_KEYUP) ? " up" : " down");
    });
    const bool down = !(flags & KEYEVENTF_KEYUP);
    // A keypad digit names the digit; with Num Lock off the same key would be Insert, End,
    // ... So Num Lock is on for the event and goes back to what it was right after.
    if (usVkNamesKeypadCharacter(vkCode) && !numLockOn()) {
        lockNumLock(true);
        fakeKey(keycode, down);
        lockNumLock(false);
    } else {
        fakeKey(keycode, down);
    }
    sync();
}

uint16_t X11Platform::VkKeyScan(char32_t ch)
{
    XkbStateRec state;
    if (XkbGetState(m_display, XkbUseCoreKbd, &state) != Success) {
        log::warning(log::Category::Platform, "XkbGetState failed: no key can be looked up");
        return 0xFFFF;
    }
    // The state's reply comes after every keymap change the server sent before it.
    dropEvents();
    return findKey(serverKeymap(), state.group, ch);
}

uint16_t X11Platform::GetKeyState(uint8_t vkCode)
{
    Display* d = m_display;
    uint16_t result = 0;
    XkbStateRec state;
    const bool haveState = XkbGetState(d, XkbUseCoreKbd, &state) == Success;
    if (vkCode == vk::Capital && haveState && (state.locked_mods & LockMask))
        result |= 1;
    if (vkCode == vk::NumLock && haveState && (state.locked_mods & numLockMask(d)))
        result |= 1;
    if (vkCode == vk::Scroll) {
        Bool on = False;
        if (XkbGetNamedIndicator(d, XInternAtom(d, "Scroll Lock", False), nullptr, &on, nullptr,
                                 nullptr)
            && on)
            result |= 1;
    }

    char keys[32] = {};
    XQueryKeymap(d, keys);
    bool down = false;
    if (const unsigned evdev = usVkToEvdev(vkCode))
        down = keymapHas(keys, evdev + kXkbKeycodeOffset);
    for (const UsSidedKey& s : usSidedKeys())
        if (s.vk == vkCode)
            down = keymapHas(keys, s.left + kXkbKeycodeOffset)
                   || keymapHas(keys, s.right + kXkbKeycodeOffset);
    if (down)
        result |= 0x8000;
    return result;
}

void X11Platform::SetKeyToggled(uint8_t vkCode, bool on)
{
    Display* d = m_display;
    switch (vkCode) {
    case vk::Capital:
        XkbLockModifiers(d, XkbUseCoreKbd, LockMask, on ? LockMask : 0);
        break;
    case vk::NumLock:
        lockNumLock(on);
        break;
    case vk::Scroll:
        // Scroll Lock is no modifier; only its key drives the indicator.
        if (((GetKeyState(vk::Scroll) & 1) != 0) != on) {
            fakeKey(kEvdevScrollLock + kXkbKeycodeOffset, true);
            fakeKey(kEvdevScrollLock + kXkbKeycodeOffset, false);
        }
        break;
    default:
        return;
    }
    sync();
}

}  // namespace dwell
