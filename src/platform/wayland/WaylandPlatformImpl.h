#pragma once
// The Wayland Platform's class, shared by the .cpp files that implement it one concern each
// (start, keyboard, layouts, pointer). What differs between desktops is in its injector;
// the keyboard it types with is its keymap model; the windows are the toplevel list.

#include "Injector.h"
#include "ToplevelList.h"
#include "WaylandConnection.h"

#include "platform/keymap/KeymapModel.h"
#include "platform/linux/LinuxPlatform.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace dwell {

class WaylandPlatform final : public LinuxPlatform {
public:
    WaylandPlatform(std::unique_ptr<WaylandConnection> connection,
                    std::unique_ptr<KeymapModel> keyboard, std::unique_ptr<Injector> injector);
    ~WaylandPlatform() override;
    WaylandPlatform(const WaylandPlatform&) = delete;
    WaylandPlatform& operator=(const WaylandPlatform&) = delete;

    // Keyboard.cpp
    void keybd_event(uint8_t vk, uint8_t scan, uint32_t flags) override;
    // The desktop's layouts may have changed since (GNOME's are switched by the user).
    uint16_t VkKeyScan(char32_t ch) override
    {
        m_injector->refreshLayouts(*m_keyboard);
        return m_keyboard->VkKeyScan(ch);
    }
    uint16_t GetKeyState(uint8_t vk) override { return m_keyboard->GetKeyState(vk); }
    void SetKeyToggled(uint8_t vk, bool on) override;
    void ReleaseAllHeld() override;

    // Layouts.cpp
    std::string GetKeyboardLayoutName() override;
    void ActivateKeyboardLayout(uintptr_t hkl, unsigned flags) override;
    void LoadKeyboardLayout(const std::string& id, unsigned flags) override;

    // The window list (ToplevelList.cpp) where the compositor has one.
    WindowId FindWindow(const std::string& title) override
    {
        return m_windows ? m_windows->FindWindow(title) : 0;
    }
    std::vector<WindowId> EnumWindows() override
    {
        return m_windows ? m_windows->EnumWindows() : std::vector<WindowId>{};
    }
    std::string GetWindowText(WindowId window, int maxChars) override
    {
        return m_windows ? m_windows->GetWindowText(window, maxChars) : std::string();
    }
    void SendMessage(WindowId window, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    // Neither is told to a Wayland client: word prediction then resets its context only on
    // its own keys.
    WindowId GetForegroundWindow() override { return 0; }
    unsigned MouseButtonPresses() override { return 0; }

    // Pointer.cpp
    void mouse_event(uint32_t flags) override;
    // The injector holds the release watcher, where its desktop needs one.
    void onHeldInputUnguarded(UnguardedHandler handler) override
    {
        m_injector->onHeldInputUnguarded(std::move(handler));
    }

private:
    // Keyboard.cpp: one key through the model to the injector.
    void sendKey(unsigned evdev, bool down);
    void tapKey(unsigned evdev);
    // Layouts.cpp: the group of a layout, added where the desktop lets us; -1 when none.
    int groupFor(const std::string& xkbLayout);

    // Destroyed in the reverse order: the injector and the list before the connection.
    std::unique_ptr<WaylandConnection> m_connection;
    std::unique_ptr<KeymapModel> m_keyboard;
    std::unique_ptr<Injector> m_injector;
    std::unique_ptr<ToplevelList> m_windows;
    std::set<unsigned> m_buttonsHeld;  // evdev button codes pressed and not released
};

}  // namespace dwell
