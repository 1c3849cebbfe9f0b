#pragma once
// The X11 Platform's class, shared by the .cpp files that implement it one concern each
// (keyboard, layouts, windows, pointer). Xlib stays out of this header: the display is held
// through Xlib's own incomplete type. The calls that need no display (programs, volume,
// CD door, shutdown) go to the Linux services it holds.

#include "X11Platform.h"

#include "platform/Platform.h"
#include "platform/linux/GnomeInputSources.h"
#include "platform/linux/HeldInputGuard.h"
#include "platform/linux/LinuxServices.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

struct _XDisplay;

namespace dwell {

// While one lives, X protocol errors on its display are recorded instead of ending the
// program (Xlib's default): other clients' windows can vanish between two requests.
class XErrorTrap {
public:
    explicit XErrorTrap(_XDisplay* display);
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;
    // Whether an error arrived so far (waits for the server's answers).
    bool failed();

private:
    _XDisplay* m_display;
    void (*m_previous)();  // the handler this one stands in for, restored at the end
    bool m_failedBefore;
};

// The InputSourceDesktop side lends GNOME's input sources this platform's keys and its view of
// the XKB keymap (Layouts.cpp).
class X11Platform final : public Platform, private InputSourceDesktop {
public:
    // Takes ownership of an open display that has XTest and XKB; the input languages switch
    // as layouts says.
    explicit X11Platform(_XDisplay* display, LayoutSwitching layouts = LayoutSwitching::Xkb);
    ~X11Platform() override;
    X11Platform(const X11Platform&) = delete;
    X11Platform& operator=(const X11Platform&) = delete;

    void keybd_event(uint8_t vk, uint8_t scan, uint32_t flags) override;
    unsigned MapVirtualKey(unsigned code, unsigned mapType) override;
    uint16_t VkKeyScan(char32_t ch) override;
    uint16_t GetKeyState(uint8_t vk) override;
    void SetKeyToggled(uint8_t vk, bool on) override;
    void ReleaseAllHeld() override;

    std::string GetKeyboardLayoutName() override;
    void ActivateKeyboardLayout(uintptr_t hkl, unsigned flags) override;
    void LoadKeyboardLayout(const std::string& id, unsigned flags) override;

    WindowId FindWindow(const std::string& title) override;
    std::vector<WindowId> EnumWindows() override;
    std::string GetWindowText(WindowId window, int maxChars) override;
    void SendMessage(WindowId window, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void declareNoInputWindow(WindowId ownWindow) override;

    unsigned WinExec(const std::string& cmdLine, int showCmd) override
    {
        return m_services.WinExec(cmdLine, showCmd);
    }
    bool ShellExecute(const std::string& file, int showCmd) override
    {
        return m_services.ShellExecute(file, showCmd);
    }

    std::string CdDoorCommand(CdDoor command) override { return m_services.CdDoorCommand(command); }
    bool waveOutGetVolume(uint32_t& volume) override { return m_services.waveOutGetVolume(volume); }
    void waveOutSetVolume(uint32_t volume) override { m_services.waveOutSetVolume(volume); }
    bool ExitWindowsEx(unsigned flags) override { return m_services.ExitWindowsEx(flags); }
    void mouse_event(uint32_t flags) override;

    // Starts the watcher that releases what this object holds if the program ends without
    // releasing it (see HeldInputGuard.h).
    bool startGuard(const std::string& program, const std::string& display, std::string& error);

private:
    // Waits until the server has taken every request, and drops the events that arrive
    // unasked (MappingNotify goes to every client): nobody reads this connection's queue.
    void sync();

    // Layouts.cpp: GNOME's input sources, opened at the first switch.
    GnomeInputSources* gnomeInputSources();
    bool sendKeysym(uint32_t keysym, bool down) override;
    std::vector<std::string> keymapLayouts() override;
    std::string activeLayout() override;
    // Releases the modifier keys this object holds (a latched Shift, Ctrl or Alt) while the
    // shell's binding is sent, which it would otherwise read as another binding or none, and
    // presses them again afterwards.
    void switchWithModifiersSetAside(const std::function<void()>& doSwitch);

    // Keyboard.cpp
    unsigned keycodeFor(uint8_t vk, uint8_t scan, uint32_t flags) const;
    void fakeKey(unsigned keycode, bool down);
    void tapKeypadDigit(unsigned keycode, bool down);
    bool numLockOn();
    void lockNumLock(bool on);

    _XDisplay* m_display;
    std::set<unsigned> m_keysHeld;     // X keycodes this object pressed and has not released
    std::set<unsigned> m_buttonsHeld;  // X pointer buttons likewise
    LinuxServices m_services;
    HeldInputGuard m_guard;
    LayoutSwitching m_layoutSwitching;
    std::unique_ptr<GnomeInputSources> m_inputSources;
    bool m_inputSourcesTried = false;
};

}  // namespace dwell
