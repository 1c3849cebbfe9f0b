#pragma once
// The Wayland Platform's class, shared by the .cpp files that implement it one concern each
// (connection, keyboard, layouts, pointer, windows). Wayland and xkbcommon headers stay out of
// this header: their objects are held through their own incomplete types.

#include "platform/Platform.h"
#include "platform/linux/HeldInputGuard.h"
#include "platform/linux/LinuxServices.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwp_virtual_keyboard_manager_v1;
struct zwp_virtual_keyboard_v1;
struct zwlr_virtual_pointer_manager_v1;
struct zwlr_virtual_pointer_v1;
struct org_kde_kwin_fake_input;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace dwell {

class WaylandPlatform final : public Platform {
public:
    // Takes ownership of an open connection.
    explicit WaylandPlatform(wl_display* display);
    ~WaylandPlatform() override;
    WaylandPlatform(const WaylandPlatform&) = delete;
    WaylandPlatform& operator=(const WaylandPlatform&) = delete;

    // Binds what the compositor offers and makes the keyboard and pointer. False, with the
    // reason in error, when no way to send keys is offered or the compositor refuses.
    // With fake input the release watcher (deckguard) starts for displayName (empty:
    // WAYLAND_DISPLAY), when guardProgram names one.
    bool start(std::string& error, const std::string& displayName = {},
               const std::string& guardProgram = {});
    // See WaylandStart::panelsBypassWindowManager.
    bool wlroots() const { return m_keyboard != nullptr; }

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
    // Neither is told to a Wayland client: word prediction then resets its context only on
    // its own keys.
    WindowId GetForegroundWindow() override { return 0; }
    unsigned MouseButtonPresses() override { return 0; }

    unsigned WinExec(const std::string& cmdLine, int showCmd, std::string* reason) override
    {
        return m_services.WinExec(cmdLine, showCmd, reason);
    }
    bool ShellExecute(const std::string& file, int showCmd) override
    {
        return m_services.ShellExecute(file, showCmd);
    }
    std::shared_ptr<BlockingServices> blockingServices() override { return m_blocking; }
    void mouse_event(uint32_t flags) override;
    void onHeldInputUnguarded(UnguardedHandler handler) override
    {
        m_guard.onUnguarded(std::move(handler));
    }

    // The registry's announcement of one global (called from its listener).
    void onGlobal(wl_registry* registry, uint32_t name, const char* interface, uint32_t version);

    // The foreign-toplevel list and the thread that keeps it current (Windows.cpp).
    struct Toplevels;
    struct ToplevelsDeleter {
        void operator()(Toplevels* toplevels) const;
    };

private:
    // WaylandPlatform.cpp
    // Waits until the compositor has handled every request sent so far. False once the
    // connection is broken (the compositor went away or refused a request).
    bool sync();
    bool alive() const;
    static uint32_t now();
    // Pointer.cpp: the X number of a button (1 left, 2 middle, 3 right), as the watcher's
    // records name it.
    static unsigned xButton(unsigned evdevButton);

    // Windows.cpp: the foreign-toplevel list, kept current by a thread of its own
    void startToplevels();
    void stopToplevels();

    // Keyboard.cpp
    bool makeKeymap(std::string& error);
    void uploadKeymap();
    void sendKey(unsigned evdev, bool down);
    void sendModifiers();
    uint32_t modMask(const char* name) const;
    void setLocked(uint32_t mask, bool on);
    void waitForClientsToSeeTheKeyboard();

    wl_display* m_display;
    wl_registry* m_registry = nullptr;
    wl_seat* m_seat = nullptr;
    zwp_virtual_keyboard_manager_v1* m_keyboardManager = nullptr;
    zwp_virtual_keyboard_v1* m_keyboard = nullptr;
    zwlr_virtual_pointer_manager_v1* m_pointerManager = nullptr;
    zwlr_virtual_pointer_v1* m_pointer = nullptr;
    org_kde_kwin_fake_input* m_fakeInput = nullptr;
    uint32_t m_toplevelManagerName = 0, m_toplevelManagerVersion = 0;
    std::unique_ptr<Toplevels, ToplevelsDeleter> m_toplevels;

    // Our own keyboard: the keymap we upload (virtual keyboard) or stand in with (fake
    // input), and its state, which stands in for the physical keyboard's modifiers and locks
    // that a program without the focus cannot read.
    xkb_context* m_xkb = nullptr;
    xkb_keymap* m_keymap = nullptr;
    xkb_state* m_state = nullptr;
    std::vector<std::string> m_layouts{"us", "th"};  // XKB layout names, one per group
    unsigned m_group = 0;
    bool m_scrollLock = false;
    std::chrono::steady_clock::time_point m_keyboardMade;
    bool m_keyboardWarm = false;

    std::set<unsigned> m_keysHeld;     // evdev codes this object pressed and has not released
    std::set<unsigned> m_buttonsHeld;  // evdev button codes likewise
    // KWin keeps a fake-input client's keys and buttons pressed after the client is gone: the
    // watcher is told of each press and release, and releases what a killed program held.
    HeldInputGuard m_guard;
    LinuxServices m_services;
    std::shared_ptr<LinuxBlockingServices> m_blocking = std::make_shared<LinuxBlockingServices>();
};

}  // namespace dwell
