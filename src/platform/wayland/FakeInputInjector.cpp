#include "FakeInputInjector.h"

#include "WaylandConnection.h"

#include "base/Log.h"
#include "platform/MouseButtons.h"
#include "platform/UsKeyboard.h"
#include "platform/keymap/KeymapModel.h"
#include "platform/linux/HeldInputGuard.h"

#include "fake-input-client-protocol.h"

#include <wayland-client.h>

namespace dwell {
namespace {

class FakeInputInjector final : public Injector {
public:
    FakeInputInjector(WaylandConnection& connection, org_kde_kwin_fake_input* fakeInput)
        : m_connection(connection), m_fakeInput(fakeInput)
    {
        org_kde_kwin_fake_input_authenticate(m_fakeInput, "Dwellpad",
                                             "On-screen keyboard and dwell clicks");
    }

    ~FakeInputInjector() override
    {
        org_kde_kwin_fake_input_destroy(m_fakeInput);
        m_connection.flush();
    }

    FakeInputInjector(const FakeInputInjector&) = delete;
    FakeInputInjector& operator=(const FakeInputInjector&) = delete;

    // A watcher that is missing or cannot start is logged and told to the program by the
    // guard itself; the injector works without it.
    void startGuard(const std::string& program, const std::string& displayName)
    {
        std::string error;
        m_guard.start(program, {"--wayland", displayName}, error);
    }

    void onHeldInputUnguarded(UnguardedHandler handler) override
    {
        m_guard.onUnguarded(std::move(handler));
    }

    std::string_view method() const override { return "KWin's fake input"; }
    bool knowsLocks() const override { return false; }

    void key(unsigned evdev, bool down) override
    {
        const unsigned code = evdev + kXkbKeycodeOffset;
        send(HeldInputRecord::Key, code, down, [&] {
            org_kde_kwin_fake_input_keyboard_key(m_fakeInput, evdev,
                                                 down ? WL_KEYBOARD_KEY_STATE_PRESSED
                                                      : WL_KEYBOARD_KEY_STATE_RELEASED);
        });
    }

    void button(unsigned evdevButton, bool down) override
    {
        send(HeldInputRecord::Button, xButtonOf(evdevButton), down, [&] {
            org_kde_kwin_fake_input_button(m_fakeInput, evdevButton,
                                           down ? WL_POINTER_BUTTON_STATE_PRESSED
                                                : WL_POINTER_BUTTON_STATE_RELEASED);
        });
    }

    // KWin reads its own keyboard state from the keys.
    void stateChanged(const KeymapModel&) override {}
    void refreshLayouts(KeymapModel&) override {}

    // Fake input cannot switch KWin's layout: the group is our record only.
    bool activateGroup(KeymapModel& model, unsigned group) override
    {
        model.setGroup(group);
        return model.group() == group;
    }

    int addLayout(KeymapModel&, const std::string& layout) override
    {
        log::warning(log::Category::Platform,
                     "KWin's layouts are not ours to extend: " + layout + " is not added");
        return -1;
    }

    bool sync() override { return m_connection.sync(); }

private:
    // Whenever the program might end, the watcher knows of everything KWin may hold for us:
    // of a press before KWin can have it, of a release only once it has been handed over.
    template <typename Send>
    void send(HeldInputRecord::Kind kind, unsigned code, bool down, Send&& request)
    {
        if (down)
            m_guard.pressed(kind, code);
        request();
        if (!down && m_connection.flush())
            m_guard.released(kind, code);
    }

    WaylandConnection& m_connection;
    org_kde_kwin_fake_input* m_fakeInput;
    HeldInputGuard m_guard;
};

}  // namespace

std::unique_ptr<Injector> makeFakeInputInjector(WaylandConnection& connection,
                                                const std::string& displayName,
                                                const std::string& guardProgram, std::string& error)
{
    auto* fakeInput = static_cast<org_kde_kwin_fake_input*>(
        connection.bind(org_kde_kwin_fake_input_interface, 4));
    if (!fakeInput) {
        error = "The Wayland compositor offers this program no fake input";
        return nullptr;
    }
    auto injector = std::make_unique<FakeInputInjector>(connection, fakeInput);
    if (!connection.sync()) {
        error = "KWin refused its fake input";
        return nullptr;
    }
    injector->startGuard(guardProgram, displayName);
    return injector;
}

}  // namespace dwell
