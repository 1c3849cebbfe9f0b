#include "VirtualKeyboardInjector.h"

#include "WaylandConnection.h"

#include "base/Log.h"
#include "platform/keymap/KeymapModel.h"

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <set>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

namespace dwell {
namespace {

// A client binds its keyboard only after the seat announces the new keyboard; a key sent
// before then reaches it only as "already pressed" and types nothing. Measured: 30 ms was
// enough on an idle machine; this leaves room for a busy one.
constexpr std::chrono::milliseconds kKeyboardWarmUp{150};

uint32_t now()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

class VirtualKeyboardInjector final : public Injector {
public:
    VirtualKeyboardInjector(WaylandConnection& connection, zwp_virtual_keyboard_manager_v1* manager,
                            zwlr_virtual_pointer_manager_v1* pointerManager)
        : m_connection(connection),
          m_manager(manager),
          m_pointerManager(pointerManager),
          m_keyboard(
              zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, connection.seat())),
          m_pointer(pointerManager ? zwlr_virtual_pointer_manager_v1_create_virtual_pointer(
                        pointerManager, connection.seat())
                                   : nullptr),
          m_made(std::chrono::steady_clock::now())
    {
    }

    ~VirtualKeyboardInjector() override
    {
        zwp_virtual_keyboard_v1_destroy(m_keyboard);
        zwp_virtual_keyboard_manager_v1_destroy(m_manager);
        if (m_pointer)
            zwlr_virtual_pointer_v1_destroy(m_pointer);
        if (m_pointerManager)
            zwlr_virtual_pointer_manager_v1_destroy(m_pointerManager);
        m_connection.flush();
    }

    VirtualKeyboardInjector(const VirtualKeyboardInjector&) = delete;
    VirtualKeyboardInjector& operator=(const VirtualKeyboardInjector&) = delete;

    std::string_view method() const override { return "the wlroots virtual keyboard"; }
    bool knowsLocks() const override { return true; }

    // Must come before any key or modifiers request (the protocol's no_keymap error).
    bool uploadKeymap(const KeymapModel& model)
    {
        const std::string text = model.keymapText();
        const int fd = memfd_create("dwellpad-keymap", MFD_CLOEXEC);
        if (fd < 0 || text.empty()) {
            log::warning(log::Category::Platform,
                         std::string("cannot hand over the keymap: ")
                             + (fd < 0 ? std::strerror(errno) : "it has no text"));
            if (fd >= 0)
                ::close(fd);
            return false;
        }
        const size_t size = text.size() + 1;  // the protocol counts the terminating NUL
        bool written = true;
        for (size_t done = 0; written && done < size;) {
            const ssize_t n = ::write(fd, text.c_str() + done, size - done);
            if (n < 0 && errno == EINTR)
                continue;
            written = n > 0;
            done += written ? static_cast<size_t>(n) : 0;
        }
        if (written)
            zwp_virtual_keyboard_v1_keymap(m_keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                           static_cast<uint32_t>(size));
        else
            log::warning(log::Category::Platform,
                         std::string("cannot write the keymap: ") + std::strerror(errno));
        ::close(fd);  // the request carries a copy of it
        stateChanged(model);
        return written;
    }

    void key(unsigned evdev, bool down) override
    {
        if (down)
            waitForClientsToSeeTheKeyboard();
        zwp_virtual_keyboard_v1_key(m_keyboard, now(), evdev,
                                    down ? WL_KEYBOARD_KEY_STATE_PRESSED
                                         : WL_KEYBOARD_KEY_STATE_RELEASED);
    }

    void button(unsigned evdevButton, bool down) override
    {
        if (!m_pointer) {
            log::warning(log::Category::Platform,
                         "the compositor offers no virtual pointer: the click is not sent");
            return;
        }
        zwlr_virtual_pointer_v1_button(m_pointer, now(), evdevButton,
                                       down ? WL_POINTER_BUTTON_STATE_PRESSED
                                            : WL_POINTER_BUTTON_STATE_RELEASED);
        zwlr_virtual_pointer_v1_frame(m_pointer);
    }

    void stateChanged(const KeymapModel& model) override
    {
        const KeymapModel::Masks m = model.masks();
        zwp_virtual_keyboard_v1_modifiers(m_keyboard, m.depressed, m.latched, m.locked, m.group);
    }

    void refreshLayouts(KeymapModel&) override {}

    bool activateGroup(KeymapModel& model, unsigned group) override
    {
        model.setGroup(group);
        stateChanged(model);
        return model.group() == group;
    }

    int addLayout(KeymapModel& model, const std::string& layout) override
    {
        // A new keymap comes with no key held: ours are released first.
        for (const unsigned evdev : std::set<unsigned>(model.keysDown())) {
            model.press(evdev, false);
            key(evdev, false);
        }
        std::string error;
        const int group = model.addLayout(layout, error);
        if (group < 0) {
            log::warning(log::Category::Platform, error);
            stateChanged(model);
            return -1;
        }
        uploadKeymap(model);
        return group;
    }

    bool sync() override { return m_connection.sync(); }

private:
    void waitForClientsToSeeTheKeyboard()
    {
        if (m_warm)
            return;
        m_warm = true;
        std::this_thread::sleep_until(m_made + kKeyboardWarmUp);
    }

    WaylandConnection& m_connection;
    zwp_virtual_keyboard_manager_v1* m_manager;
    zwlr_virtual_pointer_manager_v1* m_pointerManager;
    zwp_virtual_keyboard_v1* m_keyboard;
    zwlr_virtual_pointer_v1* m_pointer;
    std::chrono::steady_clock::time_point m_made;
    bool m_warm = false;
};

}  // namespace

std::unique_ptr<Injector> makeVirtualKeyboardInjector(WaylandConnection& connection,
                                                      KeymapModel& model, std::string& error)
{
    auto* manager = static_cast<zwp_virtual_keyboard_manager_v1*>(
        connection.bind(zwp_virtual_keyboard_manager_v1_interface, 1));
    if (!manager || !connection.seat()) {
        error = "The Wayland compositor offers no virtual keyboard";
        return nullptr;
    }
    auto* pointerManager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        connection.bind(zwlr_virtual_pointer_manager_v1_interface, 2));
    auto injector = std::make_unique<VirtualKeyboardInjector>(connection, manager, pointerManager);
    if (!injector->uploadKeymap(model) || !connection.sync()) {
        error = "The Wayland compositor refused the virtual keyboard or pointer";
        return nullptr;
    }
    return injector;
}

}  // namespace dwell
