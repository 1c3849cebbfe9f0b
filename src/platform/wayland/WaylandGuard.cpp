#include "WaylandGuard.h"

#include "platform/MouseButtons.h"
#include "platform/UsKeyboard.h"

#include "fake-input-client-protocol.h"

#include <wayland-client.h>

#include <string_view>

namespace dwell {
namespace {

struct Connection {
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

void handleGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                  uint32_t version)
{
    auto* connection = static_cast<Connection*>(data);
    if (std::string_view(interface) == org_kde_kwin_fake_input_interface.name
        && !connection->fakeInput)
        connection->fakeInput = static_cast<org_kde_kwin_fake_input*>(wl_registry_bind(
            registry, name, &org_kde_kwin_fake_input_interface, version < 4u ? version : 4u));
}

void handleGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener{handleGlobal, handleGlobalRemove};

class FakeInputReleaser final : public HeldInputReleaser {
public:
    explicit FakeInputReleaser(std::unique_ptr<Connection> connection)
        : m_connection(std::move(connection))
    {
    }

    int fd() const override { return wl_display_get_fd(m_connection->display); }
    bool dispatch() override { return wl_display_dispatch(m_connection->display) >= 0; }

    // Keys are X keycodes (evdev code + 8), buttons X numbers (1 left, 2 middle, 3 right).
    void release(const std::set<unsigned>& keys, const std::set<unsigned>& buttons) override
    {
        for (unsigned keycode : keys)
            if (keycode >= kXkbKeycodeOffset)
                org_kde_kwin_fake_input_keyboard_key(m_connection->fakeInput,
                                                     keycode - kXkbKeycodeOffset,
                                                     WL_KEYBOARD_KEY_STATE_RELEASED);
        for (unsigned button : buttons) {
            if (const unsigned code = evdevButtonOf(button))
                org_kde_kwin_fake_input_button(m_connection->fakeInput, code,
                                               WL_POINTER_BUTTON_STATE_RELEASED);
        }
        wl_display_roundtrip(m_connection->display);
    }

private:
    std::unique_ptr<Connection> m_connection;
};

}  // namespace

std::unique_ptr<HeldInputReleaser> connectFakeInputReleaser(const std::string& display,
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
    return std::make_unique<FakeInputReleaser>(std::move(connection));
}

}  // namespace dwell
