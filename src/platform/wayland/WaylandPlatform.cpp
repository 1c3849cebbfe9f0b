// The connection to the compositor: which globals it offers, which injector wins, the
// object's lifetime, and the release of whatever it still holds pressed.

#include "WaylandPlatform.h"

#include "WaylandPlatformImpl.h"

#include "fake-input-client-protocol.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace dwell {
namespace {

void handleGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                  uint32_t version)
{
    static_cast<WaylandPlatform*>(data)->onGlobal(registry, name, interface, version);
}

void handleGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener{handleGlobal, handleGlobalRemove};

template <typename T>
T* bind(wl_registry* registry, uint32_t name, const wl_interface& interface, uint32_t version)
{
    return static_cast<T*>(wl_registry_bind(registry, name, &interface,
                                            std::min<uint32_t>(version, interface.version)));
}

}  // namespace

bool isWaylandSession()
{
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (!display || !*display)
        return false;
    const char* type = std::getenv("XDG_SESSION_TYPE");
    return !type || std::string_view(type) != "x11";
}

WaylandStart createWaylandPlatform(std::string& error, const std::string& displayName)
{
    const char* name = displayName.empty() ? nullptr : displayName.c_str();
    wl_display* display = wl_display_connect(name);
    if (!display) {
        const char* shown = name ? name : std::getenv("WAYLAND_DISPLAY");
        error = std::string("Cannot connect to the Wayland compositor ") + (shown ? shown : "")
                + ": check that it runs and that WAYLAND_DISPLAY and XDG_RUNTIME_DIR are right";
        return {};
    }
    auto platform = std::make_unique<WaylandPlatform>(display);
    if (!platform->start(error, displayName, HeldInputGuard::findProgram()))
        return {};
    error.clear();
    WaylandStart started;
    started.panelsBypassWindowManager = platform->wlroots();
    started.platform = std::move(platform);
    return started;
}

WaylandPlatform::WaylandPlatform(wl_display* display) : m_display(display) {}

void WaylandPlatform::onGlobal(wl_registry* registry, uint32_t name, const char* interface,
                               uint32_t version)
{
    const std::string_view iface(interface);
    if (iface == wl_seat_interface.name && !m_seat)
        m_seat = bind<wl_seat>(registry, name, wl_seat_interface, version);
    else if (iface == zwp_virtual_keyboard_manager_v1_interface.name)
        m_keyboardManager = bind<zwp_virtual_keyboard_manager_v1>(
            registry, name, zwp_virtual_keyboard_manager_v1_interface, version);
    else if (iface == zwlr_virtual_pointer_manager_v1_interface.name)
        m_pointerManager = bind<zwlr_virtual_pointer_manager_v1>(
            registry, name, zwlr_virtual_pointer_manager_v1_interface, version);
    else if (iface == org_kde_kwin_fake_input_interface.name)
        m_fakeInput = bind<org_kde_kwin_fake_input>(registry, name,
                                                    org_kde_kwin_fake_input_interface, version);
    else if (iface == "zwlr_foreign_toplevel_manager_v1") {
        m_toplevelManagerName = name;
        m_toplevelManagerVersion = version;
    }
}

bool WaylandPlatform::start(std::string& error, const std::string& displayName,
                            const std::string& guardProgram)
{
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &kRegistryListener, this);
    if (wl_display_roundtrip(m_display) < 0) {
        error = "The Wayland compositor closed the connection";
        return false;
    }
    if (!m_seat) {
        error = "The Wayland compositor offers no seat: there is no keyboard to type with";
        return false;
    }
    if (!makeKeymap(error))
        return false;
    // First available wins: the wlroots virtual keyboard, then KWin's fake input (which
    // KWin offers only to an installed program that its desktop entry names).
    if (m_keyboardManager) {
        m_keyboard =
            zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(m_keyboardManager, m_seat);
        uploadKeymap();
        if (m_fakeInput) {
            org_kde_kwin_fake_input_destroy(m_fakeInput);
            m_fakeInput = nullptr;
        }
    } else if (m_fakeInput) {
        org_kde_kwin_fake_input_authenticate(m_fakeInput, "Dwellpad",
                                             "On-screen keyboard and dwell clicks");
    } else {
        error = "This Wayland compositor offers no way to send keys to other programs (neither "
                "the virtual keyboard of wlroots compositors such as sway, nor KWin's fake input "
                "for the installed program). On GNOME, start an X11 session (\"GNOME on Xorg\") "
                "to use Dwellpad";
        return false;
    }
    if (m_pointerManager)
        m_pointer =
            zwlr_virtual_pointer_manager_v1_create_virtual_pointer(m_pointerManager, m_seat);
    if (!sync()) {
        error = "The Wayland compositor refused the virtual keyboard or pointer";
        return false;
    }
    m_keyboardMade = std::chrono::steady_clock::now();
    // The watcher is needed with fake input only: wlroots compositors release a destroyed
    // virtual keyboard's keys themselves.
    // A watcher that is missing or cannot start is logged and told to the program by the guard.
    if (m_fakeInput) {
        std::string guardError;
        m_guard.start(guardProgram, {"--wayland", displayName}, guardError);
    }
    if (m_toplevelManagerName)
        startToplevels();
    return true;
}

bool WaylandPlatform::alive() const
{
    return wl_display_get_error(m_display) == 0;
}

bool WaylandPlatform::sync()
{
    return alive() && wl_display_roundtrip(m_display) >= 0 && alive();
}

uint32_t WaylandPlatform::now()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void WaylandPlatform::ReleaseAllHeld()
{
    if (!alive())
        return;
    const bool anyKey = !m_keysHeld.empty();
    const std::set<unsigned> keys = m_keysHeld;
    for (unsigned evdev : keys)
        sendKey(evdev, false);
    const std::set<unsigned> buttons = m_buttonsHeld;
    for (unsigned button : buttons) {
        if (m_pointer) {
            zwlr_virtual_pointer_v1_button(m_pointer, now(), button,
                                           WL_POINTER_BUTTON_STATE_RELEASED);
            zwlr_virtual_pointer_v1_frame(m_pointer);
        } else if (m_fakeInput) {
            org_kde_kwin_fake_input_button(m_fakeInput, button, WL_POINTER_BUTTON_STATE_RELEASED);
            m_guard.released(HeldInputRecord::Button, xButton(button));
        }
    }
    m_buttonsHeld.clear();
    if (anyKey && m_keyboard)
        sendModifiers();
    sync();
}

WaylandPlatform::~WaylandPlatform()
{
    ReleaseAllHeld();
    stopToplevels();
    if (m_keyboard)
        zwp_virtual_keyboard_v1_destroy(m_keyboard);
    if (m_pointer)
        zwlr_virtual_pointer_v1_destroy(m_pointer);
    if (m_fakeInput)
        org_kde_kwin_fake_input_destroy(m_fakeInput);
    if (m_keyboardManager)
        zwp_virtual_keyboard_manager_v1_destroy(m_keyboardManager);
    if (m_pointerManager)
        zwlr_virtual_pointer_manager_v1_destroy(m_pointerManager);
    if (m_seat)
        wl_seat_destroy(m_seat);
    if (m_registry)
        wl_registry_destroy(m_registry);
    wl_display_flush(m_display);
    wl_display_disconnect(m_display);
    xkb_state_unref(m_state);
    xkb_keymap_unref(m_keymap);
    xkb_context_unref(m_xkb);
}

}  // namespace dwell
