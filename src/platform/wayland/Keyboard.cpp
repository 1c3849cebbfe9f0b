// Keys through the injector, and our own keyboard model beside it.
//
// The logic names keys by US virtual key or set-1 scan code; both name a key POSITION, whose
// character depends on the active group of the keyboard the keys go through.

#include "WaylandPlatformImpl.h"

#include "base/Log.h"
#include "platform/UsKeyboard.h"
#include "platform/keymap/KeySearch.h"

namespace dwell {
namespace {

constexpr unsigned kEvdevCapsLock = 58, kEvdevNumLock = 69;

unsigned evdevFor(uint8_t vkCode, uint8_t scan, uint32_t flags)
{
    return vkCode != 0 ? usVkToEvdev(vkCode) : usScanToEvdev(scan, flags & KEYEVENTF_EXTENDEDKEY);
}

}  // namespace

void WaylandPlatform::sendKey(unsigned evdev, bool down)
{
    log::debugWith(log::Category::Keys,
                   [&] { return "key " + std::to_string(evdev) + (down ? " down" : " up"); });
    if (m_keyboard->press(evdev, down))
        m_injector->stateChanged(*m_keyboard);
    m_injector->key(evdev, down);
}

void WaylandPlatform::tapKey(unsigned evdev)
{
    sendKey(evdev, true);
    sendKey(evdev, false);
}

void WaylandPlatform::keybd_event(uint8_t vkCode, uint8_t scan, uint32_t flags)
{
    const unsigned evdev = evdevFor(vkCode, scan, flags);
    if (evdev == 0) {
        logNoKeyFor(vkCode, scan);
        return;
    }
    const bool down = !(flags & KEYEVENTF_KEYUP);
    // A keypad digit names the digit; with Num Lock off the same key would be Insert, End,
    // ... So Num Lock is on for the event and goes back to what it was right after, where the
    // lock state is known to be ours.
    if (usVkNamesKeypadCharacter(vkCode) && m_injector->knowsLocks()
        && !m_keyboard->locked(KeymapModel::Lock::Num)) {
        tapKey(kEvdevNumLock);
        sendKey(evdev, down);
        tapKey(kEvdevNumLock);
    } else {
        sendKey(evdev, down);
    }
    m_injector->sync();
}

void WaylandPlatform::SetKeyToggled(uint8_t vkCode, bool on)
{
    if (vkCode != vk::Capital && vkCode != vk::NumLock && vkCode != vk::Scroll)
        return;
    const KeymapModel::Lock lock = vkCode == vk::Capital   ? KeymapModel::Lock::Caps
                                   : vkCode == vk::NumLock ? KeymapModel::Lock::Num
                                                           : KeymapModel::Lock::Scroll;
    // The lock key toggles the lock, in the model and on the desktop alike.
    if (m_keyboard->locked(lock) != on) {
        tapKey(lock == KeymapModel::Lock::Caps  ? kEvdevCapsLock
               : lock == KeymapModel::Lock::Num ? kEvdevNumLock
                                                : kEvdevScrollLock);
        m_injector->sync();
    }
}

}  // namespace dwell
