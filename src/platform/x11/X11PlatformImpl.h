#pragma once
// The X11 Platform's class, shared by the .cpp files that implement it one concern each
// (keyboard, layouts, windows, pointer). Xlib stays out of this header: the display is held
// through Xlib's own incomplete type. The calls that need no display (programs, volume,
// CD door, shutdown) are its LinuxPlatform's.

#include "platform/linux/GnomeInputSources.h"
#include "platform/x11/X11Platform.h"
#include "platform/linux/HeldInputGuard.h"
#include "platform/linux/LinuxPlatform.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

struct _XDisplay;
struct xkb_context;
struct xkb_keymap;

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
class X11Platform final : public LinuxPlatform, private InputSourceDesktop {
public:
    // Takes ownership of an open display that has XTest and XKB; the input languages switch
    // as layouts says.
    explicit X11Platform(_XDisplay* display, LayoutSwitching layouts = LayoutSwitching::Xkb);
    ~X11Platform() override;
    X11Platform(const X11Platform&) = delete;
    X11Platform& operator=(const X11Platform&) = delete;

    _XDisplay* display() const { return m_display; }

    void keybd_event(uint8_t vk, uint8_t scan, uint32_t flags) override;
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
    WindowId GetForegroundWindow() override;
    unsigned MouseButtonPresses() override;
    void declareNoInputWindow(WindowId ownWindow) override;

    void mouse_event(uint32_t flags) override;

    // Starts the watcher that releases what this object holds if the program ends without
    // releasing it (see HeldInputGuard.h); an empty program names one that is not installed.
    bool startGuard(const std::string& program, const std::string& display, std::string& error);
    void onHeldInputUnguarded(UnguardedHandler handler) override
    {
        m_guard.onUnguarded(std::move(handler));
    }

private:
    // Waits until the server has taken every request, and reads the events that arrived:
    // the raw button presses are counted, the rest (MappingNotify goes to every client)
    // dropped; nobody else reads this connection's queue.
    void sync();
    // Asks the server for every pointer button press on the desktop (XInput 2 raw events,
    // which come whoever the press is for); false when the server has no XInput 2.
    bool watchButtonPresses();
    // Reads the events that came unasked (nobody else reads this connection); a changed
    // keymap among them drops the copy that VkKeyScan searches.
    void dropEvents();
    // The server's keymap as xkbcommon reads it, fetched again after it changed; null when
    // it cannot be read.
    xkb_keymap* serverKeymap();
    void forgetKeymap();

    // Layouts.cpp: GNOME's input sources, opened at the first switch.
    GnomeInputSources* gnomeInputSources();
    bool sendKeysym(uint32_t keysym, bool down) override;
    std::vector<std::string> keymapLayouts() override;
    std::string activeLayout() override;
    bool inputHeldElsewhere() override;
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
    int m_xkbEventBase = -1;
    xkb_context* m_xkb = nullptr;
    xkb_keymap* m_keymap = nullptr;    // the server's, until it changes
    std::set<unsigned> m_keysHeld;     // X keycodes this object pressed and has not released
    std::set<unsigned> m_buttonsHeld;  // X pointer buttons likewise
    int m_xiOpcode = -1;               // the XInput extension's, when raw presses are watched
    unsigned m_buttonPresses = 0;      // raw presses of buttons 1 to 3 read so far
    HeldInputGuard m_guard;
    LayoutSwitching m_layoutSwitching;
    std::unique_ptr<GnomeInputSources> m_inputSources;
    bool m_inputSourcesTried = false;
};

}  // namespace dwell
