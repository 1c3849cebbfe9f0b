#include "WaylandGuard.h"

#include "platform/UsKeyboard.h"

#include "fake-input-client-protocol.h"

#include <wayland-client.h>

#include <linux/input-event-codes.h>
#include <string_view>

namespace dwell {

struct WaylandReleaser::Connection {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    org_kde_kwin_fake_input* fakeInput = nullptr;

    ~Connection()
    {
        if (fakeInput)
            org_kde_kwin_fake_input_destroy(fakeInput);
        if (registry)
            wl_registry_destroy(registry);
        if (display)
            wl_display_disconnect(display);
    }
};

namespace {

void handleGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                  uint32_t version)
{
    auto* connection = static_cast<WaylandReleaser::Connection*>(data);
    if (std::string_view(interface) == org_kde_kwin_fake_input_interface.name
        && !connection->fakeInput)
        connection->fakeInput = static_cast<org_kde_kwin_fake_input*>(wl_registry_bind(
            registry, name, &org_kde_kwin_fake_input_interface, version < 4u ? version : 4u));
}

void handleGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener{handleGlobal, handleGlobalRemove};

}  // namespace

std::unique_ptr<WaylandReleaser> WaylandReleaser::connect(const std::string& display,
                                                          std::string& error)
{
    auto connection = std::make_unique<Connection>();
    connection->display = wl_display_connect(display.empty() ? nullptr : display.c_str());
    if (!connection->display) {
        error = "cannot connect to the Wayland compositor "
                + (display.empty() ? std::string("(WAYLAND_DISPLAY)") : display);
        return nullptr;
    }
    connection->registry = wl_display_get_registry(connection->display);
    wl_registry_add_listener(connection->registry, &kRegistryListener, connection.get());
    if (wl_display_roundtrip(connection->display) < 0) {
        error = "the Wayland compositor closed the connection";
        return nullptr;
    }
    if (!connection->fakeInput) {
        error = "the Wayland compositor offers this program no fake input (KWin offers it "
                "only to a program that an installed desktop entry names)";
        return nullptr;
    }
    org_kde_kwin_fake_input_authenticate(connection->fakeInput, "Dwellpad",
                                         "Releases the keys Dwellpad left held");
    if (wl_display_roundtrip(connection->display) < 0) {
        error = "the Wayland compositor refused its fake input";
        return nullptr;
    }
    return std::unique_ptr<WaylandReleaser>(new WaylandReleaser(std::move(connection)));
}

WaylandReleaser::WaylandReleaser(std::unique_ptr<Connection> connection)
    : m_connection(std::move(connection))
{
}

WaylandReleaser::~WaylandReleaser() = default;

int WaylandReleaser::fd() const
{
    return wl_display_get_fd(m_connection->display);
}

bool WaylandReleaser::dispatch()
{
    return wl_display_dispatch(m_connection->display) >= 0;
}

void WaylandReleaser::release(const std::set<unsigned>& keys, const std::set<unsigned>& buttons)
{
    for (unsigned keycode : keys)
        if (keycode >= kXkbKeycodeOffset)
            org_kde_kwin_fake_input_keyboard_key(m_connection->fakeInput,
                                                 keycode - kXkbKeycodeOffset,
                                                 WL_KEYBOARD_KEY_STATE_RELEASED);
    for (unsigned button : buttons) {
        const unsigned code = button == 1   ? BTN_LEFT
                              : button == 2 ? BTN_MIDDLE
                              : button == 3 ? BTN_RIGHT
                                            : 0;
        if (code)
            org_kde_kwin_fake_input_button(m_connection->fakeInput, code,
                                           WL_POINTER_BUTTON_STATE_RELEASED);
    }
    wl_display_roundtrip(m_connection->display);
}

}  // namespace dwell
