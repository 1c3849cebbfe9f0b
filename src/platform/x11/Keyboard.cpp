// Keys through XTest; key and lock state through XKB.
//
// The logic names keys by US virtual key or set-1 scan code. Both name a key POSITION: the
// character it gives depends on the active group, as on the system these codes come from.

#include "X11PlatformImpl.h"

#include "platform/UsKeyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <bit>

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

// The group a key actually uses when the keyboard is in group: out-of-range groups wrap,
// clamp or redirect as the key says.
int effectiveGroup(XkbDescPtr xkb, unsigned keycode, int group)
{
    const int groups = XkbKeyNumGroups(xkb, keycode);
    if (groups == 0)
        return -1;
    if (group < groups)
        return group;
    const unsigned info = XkbKeyGroupInfo(xkb, keycode);
    switch (XkbOutOfRangeGroupAction(info)) {
    case XkbClampIntoRange:
        return groups - 1;
    case XkbRedirectIntoRange: {
        const int target = XkbOutOfRangeGroupNumber(info);
        return target < groups ? target : 0;
    }
    default:
        return group % groups;
    }
}

// The Windows shift state (1 Shift, 2 Ctrl, 4 Alt) that selects level of the key type, or
// -1 when no plain combination of those reaches it.
int shiftStateForLevel(Display* d, XkbKeyTypePtr type, int level)
{
    if (level == 0)
        return 0;
    const unsigned ignored = LockMask | numLockMask(d);
    const unsigned level3 = XkbKeysymToModifiers(d, XK_ISO_Level3_Shift);
    int best = -1;
    int bestBits = 99;
    for (int i = 0; i < type->map_count; ++i) {
        const XkbKTMapEntryRec& entry = type->map[i];
        if (!entry.active || entry.level != level)
            continue;
        const unsigned mask = entry.mods.mask & ~ignored;
        if (mask == 0)
            continue;  // reached only through a lock: not a key combination
        int state = 0;
        unsigned rest = mask;
        if (rest & ShiftMask) {
            state |= 1;
            rest &= ~ShiftMask;
        }
        if (rest & ControlMask) {
            state |= 2;
            rest &= ~ControlMask;
        }
        if (rest & Mod1Mask) {
            state |= 4;
            rest &= ~Mod1Mask;
        }
        if (level3 && (rest & level3) == level3) {
            state |= 2 | 4;  // AltGr is Ctrl+Alt to the logic
            rest &= ~level3;
        }
        if (rest)
            continue;
        const int bits = std::popcount(mask);
        if (bits < bestBits) {
            best = state;
            bestBits = bits;
        }
    }
    return best;
}

// The keypad key that types ch in the active group, as a virtual key; 0 when none does.
uint8_t keypadKeyFor(XkbDescPtr xkb, int activeGroup, char32_t ch)
{
    const unsigned vkCode = usKeypadVkFor(ch);
    const unsigned keycode = vkCode ? usVkToEvdev(vkCode) + kXkbKeycodeOffset : 0;
    if (keycode < xkb->min_key_code || keycode > xkb->max_key_code)
        return 0;
    const int group = effectiveGroup(xkb, keycode, activeGroup);
    if (group < 0)
        return 0;
    for (int level = 0; level < XkbKeyGroupWidth(xkb, keycode, group); ++level)
        if (xkb_keysym_to_utf32(XkbKeySymEntry(xkb, keycode, level, group)) == ch)
            return static_cast<uint8_t>(vkCode);
    return 0;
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
    if (XkbGetState(m_display, XkbUseCoreKbd, &state) != Success)
        return false;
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
    if (keycode == 0)
        return;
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

unsigned X11Platform::MapVirtualKey(unsigned code, unsigned mapType)
{
    return usMapVirtualKey(code, mapType);
}

uint16_t X11Platform::VkKeyScan(char32_t ch)
{
    // A keymap may carry a character under its named keysym or as a Unicode keysym.
    const xkb_keysym_t named = xkb_utf32_to_keysym(ch);
    if (named == XKB_KEY_NoSymbol)
        return 0xFFFF;
    const KeySym unicode = ch >= 0x100 ? 0x1000000 + ch : named;
    Display* d = m_display;
    XkbStateRec state;
    if (XkbGetState(d, XkbUseCoreKbd, &state) != Success)
        return 0xFFFF;
    XkbDescPtr xkb = XkbGetMap(d, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
    if (!xkb)
        return 0xFFFF;
    uint16_t result = 0xFFFF;
    // The lowest level wins, then the lowest key: 'a' is the A key alone, '1' the main row.
    for (int level = 0; level < 4 && result == 0xFFFF; ++level) {
        for (unsigned kc = xkb->min_key_code; kc <= xkb->max_key_code; ++kc) {
            const int group = effectiveGroup(xkb, kc, state.group);
            if (group < 0 || level >= XkbKeyGroupWidth(xkb, kc, group))
                continue;
            const KeySym sym = XkbKeySymEntry(xkb, kc, level, group);
            if (sym != named && sym != unicode)
                continue;
            const unsigned vkCode = usEvdevToVk(kc - kXkbKeycodeOffset);
            if (vkCode == 0)
                continue;
            const int shift = shiftStateForLevel(d, XkbKeyKeyType(xkb, kc, group), level);
            if (shift < 0)
                continue;
            result = static_cast<uint16_t>(vkCode | (shift << 8));
            break;
        }
    }
    if (result == 0xFFFF)
        if (const uint8_t keypad = keypadKeyFor(xkb, state.group, ch))
            result = keypad;
    XkbFreeKeyboard(xkb, 0, True);
    return result;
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
