#pragma once
// What the keyboards' gui tests expect of the record: key taps and volumes as
// RecordingPlatform writes them, and a recorder that also notes a watched button's colour at
// every effect, so that a test reads the order of paint and effect; and a click played as the
// mouse plays it.

#include "kit/ShapeButton.h"
#include "platform/RecordingPlatform.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace dwell::test {

using Events = std::vector<std::string>;

inline std::string hex2(unsigned v)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "0x%02x", v & 0xffu);
    return buffer;
}

// A key tapped: its down and up events as the record writes them.
inline Events tap(unsigned vk, unsigned scan, bool extended = false)
{
    return {"keybd_event(" + hex2(vk) + "," + hex2(scan) + "," + (extended ? "1" : "0") + ")",
            "keybd_event(" + hex2(vk) + "," + hex2(scan) + "," + (extended ? "3" : "2") + ")"};
}

inline Events operator+(Events a, const Events& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Events withCtrl(const Events& inner)
{
    return Events{"keybd_event(0x11,0x1d,0)"} + inner + Events{"keybd_event(0x11,0x1d,2)"};
}

inline Events withShift(const Events& inner)
{
    return Events{"keybd_event(0x10,0x2a,0)"} + inner + Events{"keybd_event(0x10,0x2a,2)"};
}

// Both channels of a volume at one wave level, as waveOutSetVolume takes them.
inline uint32_t bothChannels(uint16_t wave)
{
    return uint32_t{wave} | uint32_t{wave} << 16;
}

// A volume written, as the record writes it.
inline std::string setVolume(uint32_t volume)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "waveOutSetVolume(0x%08x)", static_cast<unsigned>(volume));
    return buffer;
}

// The set-1 scan code character key Btn<n> presses, written from the keyboard's legends
// rather than read from the panel's table: Btn0 presses the Esc key, Btn36 and Btn47 both
// the backslash key.
inline int charKeyScan(int n)
{
    if (n == 0)
        return 1;
    if (n <= 12)
        return n + 1;
    if (n <= 24)
        return n + 3;
    if (n <= 35)
        return n + 5;
    if (n == 36 || n == 47)
        return 43;
    return n + 7;
}

// A press and release of the left button in the middle of w: the whole click, as the control
// itself handles it (a check box flips), not only the signal it emits afterwards.
inline void pressAndRelease(QWidget* w)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

// The watched button's colour at an effect that a row never has.
inline constexpr TColor kNoEffect = 0xFFFFFFFFu;

// A RecordingPlatform that also notes the watched button's colour at each effect: a key
// going down, a lock turned, a layout asked for.
class PaintWatchingPlatform : public RecordingPlatform {
public:
    const ShapeButton* watched = nullptr;
    std::vector<TColor> coloursAtEffect;

    // The colour at the first effect since the last clear; kNoEffect when there was none.
    TColor colourAtFirstEffect() const
    {
        return coloursAtEffect.empty() ? kNoEffect : coloursAtEffect.front();
    }
    void clearAll()
    {
        clear();
        coloursAtEffect.clear();
    }

    void keybd_event(uint8_t vk, uint8_t scan, uint32_t flags) override
    {
        if (!(flags & KEYEVENTF_KEYUP))
            note();
        RecordingPlatform::keybd_event(vk, scan, flags);
    }
    void SetKeyToggled(uint8_t vk, bool on) override
    {
        note();
        RecordingPlatform::SetKeyToggled(vk, on);
    }
    void LoadKeyboardLayout(const std::string& id, unsigned flags) override
    {
        note();
        RecordingPlatform::LoadKeyboardLayout(id, flags);
    }

private:
    void note()
    {
        if (watched)
            coloursAtEffect.push_back(watched->color());
    }
};

// A RecordingPlatform that notes the watched button's colour at every effect a keyboard can
// have: a key going down, a lock turned, a layout asked for, a door command, a volume set, a
// shutdown request; the fixture notes the boxes the same way.
class EffectWatchingPlatform : public test::PaintWatchingPlatform {
public:
    std::string CdDoorCommand(CdDoor command) override
    {
        noteEffect();
        return PaintWatchingPlatform::CdDoorCommand(command);
    }
    void waveOutSetVolume(uint32_t value) override
    {
        noteEffect();
        PaintWatchingPlatform::waveOutSetVolume(value);
    }
    std::string ExitWindowsEx(unsigned flags) override
    {
        noteEffect();
        return PaintWatchingPlatform::ExitWindowsEx(flags);
    }
    void noteEffect()
    {
        if (watched)
            coloursAtEffect.push_back(watched->color());
    }
};

}  // namespace dwell::test
