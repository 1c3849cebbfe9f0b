#include "MutterInjector.h"

#include "GnomeLayouts.h"

#include "base/Log.h"
#include "platform/keymap/KeymapModel.h"
#include "platform/linux/GnomeInputSources.h"

#include <systemd/sd-bus.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace dwell {
namespace {

constexpr const char* kService = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* kPath = "/org/gnome/Mutter/RemoteDesktop";
constexpr const char* kInterface = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* kSessionInterface = "org.gnome.Mutter.RemoteDesktop.Session";
constexpr const char* kShellService = "org.gnome.Shell";
constexpr const char* kIdleService = "org.gnome.Mutter.IdleMonitor";
constexpr const char* kIdlePath = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr const char* kIdleInterface = "org.gnome.Mutter.IdleMonitor";

// Every call is waited for (the order of keys matters, and a refusal must be seen), but a
// desktop that does not answer must not hold the panels for long.
constexpr uint64_t kCallTimeoutUs = 2'000'000;
// How long the warm-up waits for the desktop to see its Shift; a desktop without an idle
// monitor is waited for this long.
constexpr std::chrono::milliseconds kWarmUpLimit{1000};
constexpr unsigned kEvdevLeftShift = 42;
// The modifier keys a latch may hold (left and right Shift, Ctrl, Alt, Super), by evdev code.
constexpr unsigned kEvdevModifiers[] = {42, 54, 29, 97, 56, 100, 125, 126};
// XKB keycodes are evdev codes plus 8.
constexpr unsigned kEvdevToXkb = 8;

// The evdev code of the key whose first level carries keysym in the model's keymap, the active
// group first; 0 when no key does.
unsigned evdevFor(const KeymapModel& model, uint32_t keysym)
{
    xkb_keymap* keymap = model.keymap();
    if (!keymap)
        return 0;
    const xkb_layout_index_t groups = xkb_keymap_num_layouts(keymap);
    for (xkb_layout_index_t step = 0; step < groups; ++step) {
        const xkb_layout_index_t group = (model.group() + step) % groups;
        for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap);
             code <= xkb_keymap_max_keycode(keymap); ++code) {
            const xkb_keysym_t* syms = nullptr;
            const int count = xkb_keymap_key_get_syms_by_level(keymap, code, group, 0, &syms);
            if (code >= kEvdevToXkb && std::find(syms, syms + std::max(count, 0), keysym)
                                           != syms + std::max(count, 0))
                return code - kEvdevToXkb;
        }
    }
    return 0;
}

// One session-bus connection, closed (and with it every session it made) at the end.
struct Bus {
    sd_bus* bus = nullptr;
    Bus()
    {
        if (sd_bus_open_user(&bus) < 0)
            bus = nullptr;
        else
            sd_bus_set_method_call_timeout(bus, kCallTimeoutUs);
    }
    ~Bus() { sd_bus_flush_close_unref(bus); }
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;
};

struct Reply {
    sd_bus_message* message = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    ~Reply()
    {
        sd_bus_message_unref(message);
        sd_bus_error_free(&error);
    }
    std::string why(int rc) const
    {
        return error.message ? std::string(error.message) : std::string(std::strerror(-rc));
    }
};

// Whether a program owns the name on the bus (logged when the bus does not say).
bool busHasName(sd_bus* bus, const char* name)
{
    Reply reply;
    int has = 0;
    const int rc = sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                      "org.freedesktop.DBus", "NameHasOwner", &reply.error,
                                      &reply.message, "s", name);
    if (rc < 0 || sd_bus_message_read(reply.message, "b", &has) < 0) {
        log::warning(log::Category::Platform, std::string("the session bus does not say whether ")
                                                  + name + " is there: " + reply.why(rc));
        return false;
    }
    return has != 0;
}

// The InputSourceDesktop side lends GNOME's input sources this session's keys and the
// desktop's layouts as GNOME's settings say them: EN/TH goes through the user's input sources
// and the shell's own switch binding, as on GNOME on Xorg.
class MutterInjector final : public Injector, private InputSourceDesktop {
public:
    MutterInjector(std::unique_ptr<Bus> bus, std::string session)
        : m_bus(std::move(bus)), m_session(std::move(session))
    {
    }

    ~MutterInjector() override
    {
        // Stop releases what the session still holds; closing the connection would too.
        Reply reply;
        sd_bus_call_method(m_bus->bus, kService, m_session.c_str(), kSessionInterface, "Stop",
                           &reply.error, &reply.message, "");
    }

    MutterInjector(const MutterInjector&) = delete;
    MutterInjector& operator=(const MutterInjector&) = delete;

    bool start(std::string& error)
    {
        Reply reply;
        const int rc =
            sd_bus_call_method(m_bus->bus, kService, m_session.c_str(), kSessionInterface, "Start",
                               &reply.error, &reply.message, "");
        if (rc < 0) {
            error = "GNOME refused to start a remote-desktop session: " + reply.why(rc);
            return false;
        }
        warmUp();
        return true;
    }

    std::string_view method() const override { return "GNOME's remote desktop (Mutter)"; }
    bool knowsLocks() const override { return false; }

    void key(unsigned evdev, bool down) override
    {
        notify("NotifyKeyboardKeycode", "ub", evdev, static_cast<int>(down));
    }

    void button(unsigned evdevButton, bool down) override
    {
        notify("NotifyPointerButton", "ib", static_cast<int32_t>(evdevButton),
               static_cast<int>(down));
    }

    // Mutter reads its own keyboard state from the keys.
    void stateChanged(const KeymapModel&) override {}

    void refreshLayouts(KeymapModel& model) override
    {
        const DesktopLayouts desktop = m_layouts.read();
        if (desktop == m_seen)
            return;
        m_seen = desktop;
        log::debugWith(log::Category::Platform, [&] {
            std::string list;
            for (const std::string& l : desktop.layouts)
                list += (list.empty() ? "" : ",") + l;
            return "GNOME's input sources: " + (list.empty() ? std::string("none") : list)
                   + ", current " + std::to_string(desktop.current);
        });
        // A user without XKB sources types the desktop's default, US English here.
        const std::vector<std::string> layouts =
            desktop.layouts.empty() ? std::vector<std::string>{"us"} : desktop.layouts;
        if (layouts != model.layouts()) {
            std::string error;
            if (!model.setLayouts(layouts, error)) {
                log::warning(log::Category::Platform, "the desktop's layouts: " + error);
                return;
            }
        }
        model.setGroup(desktop.current);
    }

    // GNOME offers no call to switch its input source, and the model must not pretend.
    bool activateGroup(KeymapModel& model, unsigned group) override
    {
        if (model.group() == group)
            return true;
        GnomeInputSources* sources = inputSources(model);
        if (!sources)
            return false;
        const std::string layout = model.layouts().at(group);
        // A latched Shift, Ctrl or Alt is let up while the binding goes out (with it held the
        // shell would read another binding or none) and pressed again afterwards.
        std::vector<unsigned> setAside;
        for (const unsigned evdev : kEvdevModifiers)
            if (model.isDown(evdev))
                setAside.push_back(evdev);
        for (const unsigned evdev : setAside)
            key(evdev, false);
        sources->switchTo(layout);
        for (const unsigned evdev : setAside)
            key(evdev, true);
        refreshLayouts(model);
        return model.group() == group;
    }

    int addLayout(KeymapModel& model, const std::string& layout) override
    {
        GnomeInputSources* sources = inputSources(model);
        if (!sources || !sources->addSource(layout))
            return -1;
        refreshLayouts(model);
        return model.groupOf(layout);
    }

    // Each call has been answered by the time it returns.
    bool sync() override { return !m_broken; }

private:
    template <typename... Args>
    bool notify(const char* member, const char* signature, Args... args)
    {
        if (m_broken)
            return false;
        Reply reply;
        const int rc =
            sd_bus_call_method(m_bus->bus, kService, m_session.c_str(), kSessionInterface, member,
                               &reply.error, &reply.message, signature, args...);
        if (rc < 0) {
            log::warning(log::Category::Platform, std::string("GNOME's remote desktop refused ")
                                                      + member + ": " + reply.why(rc));
            // A closed session or bus stays closed: one line says so, not one per key.
            m_broken = sd_bus_is_open(m_bus->bus) <= 0
                       || sd_bus_error_has_name(&reply.error, SD_BUS_ERROR_UNKNOWN_OBJECT);
        }
        return rc >= 0;
    }

    // The desktop's idle time in ms; -1 when it has no idle monitor.
    int64_t idleMs()
    {
        Reply reply;
        uint64_t ms = 0;
        if (sd_bus_call_method(m_bus->bus, kIdleService, kIdlePath, kIdleInterface, "GetIdletime",
                               &reply.error, &reply.message, "")
                < 0
            || sd_bus_message_read(reply.message, "t", &ms) < 0)
            return -1;
        return static_cast<int64_t>(ms);
    }

    // A new session's keyboard reaches the clients only after the desktop has taken it:
    // measured on Mutter 43.8 headless, the first key of a new session was lost 17 times in
    // 19, even 0.5 s after Start, and never after a Shift press and release. The Shift goes
    // first, harmless to every application, and the desktop's idle monitor says when it has
    // seen it.
    void warmUp()
    {
        using namespace std::chrono;
        const auto sent = steady_clock::now();
        key(kEvdevLeftShift, true);
        key(kEvdevLeftShift, false);
        for (;;) {
            const auto waited = steady_clock::now() - sent;
            const int64_t idle = idleMs();
            if (idle >= 0 && idle <= duration_cast<milliseconds>(waited).count()) {
                log::debugWith(log::Category::Platform, [&] {
                    return "the remote-desktop session is warm after "
                           + std::to_string(duration_cast<microseconds>(waited).count()) + " us";
                });
                return;
            }
            if (waited > kWarmUpLimit) {
                log::warning(log::Category::Platform,
                             idle < 0 ? "GNOME has no idle monitor: the session's first key "
                                        "may be lost"
                                      : "GNOME did not see the warm-up Shift within a second: "
                                        "the first key may be lost");
                return;
            }
            std::this_thread::sleep_for(milliseconds(2));
        }
    }

    // GNOME's input sources, opened at the first switch; null (logged) when its settings
    // schemas are missing. model is the one the keys of the switch binding are looked up in.
    GnomeInputSources* inputSources(const KeymapModel& model)
    {
        m_model = &model;
        if (!m_inputSourcesTried) {
            m_inputSourcesTried = true;
            // Mutter alone switches nothing: there the binding would reach the application
            // (a space typed into it).
            if (!busHasName(m_bus->bus, kShellService)) {
                log::warning(log::Category::Platform,
                             "the GNOME shell is not on the session bus: its input sources do "
                             "not switch, and EN/TH does not either");
                return nullptr;
            }
            std::string error;
            m_inputSources = GnomeInputSources::open(*this, error);
            if (!m_inputSources)
                log::warning(log::Category::Platform,
                             "GNOME's input sources: " + error + "; EN/TH does not switch");
        }
        return m_inputSources.get();
    }

    bool sendKeysym(uint32_t keysym, bool down) override
    {
        const unsigned evdev = m_model ? evdevFor(*m_model, keysym) : 0;
        if (evdev == 0)
            return false;
        key(evdev, down);
        return !m_broken;
    }
    std::vector<std::string> keymapLayouts() override { return m_layouts.read().layouts; }
    // The shell records the source it made active in the most recently used ones; it does so
    // once IBus is up (GNOME starts it): without IBus a switch cannot be seen from here.
    std::string activeLayout() override
    {
        const DesktopLayouts desktop = m_layouts.read();
        return desktop.current < desktop.layouts.size() ? desktop.layouts[desktop.current]
                                                        : std::string();
    }
    // Keys from the session go through the shell's own event handling in order: its switcher
    // has ended before the next key of ours comes.
    bool inputHeldElsewhere() override { return false; }

    std::unique_ptr<Bus> m_bus;
    std::string m_session;
    bool m_broken = false;
    const KeymapModel* m_model = nullptr;
    std::unique_ptr<GnomeInputSources> m_inputSources;
    bool m_inputSourcesTried = false;
    GnomeLayouts m_layouts;
    DesktopLayouts m_seen{{"-"}, 0};  // what the model was last brought up to date with
};

}  // namespace

bool mutterRemoteDesktopOffered()
{
    Bus bus;
    if (!bus.bus) {
        log::debug(log::Category::Platform, "no session bus: GNOME's remote desktop is not there");
        return false;
    }
    return busHasName(bus.bus, kService);
}

std::unique_ptr<Injector> makeMutterInjector(KeymapModel& model, std::string& error)
{
    auto bus = std::make_unique<Bus>();
    if (!bus->bus) {
        error = "No session bus: GNOME's remote desktop cannot be reached";
        return nullptr;
    }
    Reply reply;
    const char* path = nullptr;
    const int rc = sd_bus_call_method(bus->bus, kService, kPath, kInterface, "CreateSession",
                                      &reply.error, &reply.message, "");
    if (rc < 0 || sd_bus_message_read(reply.message, "o", &path) < 0) {
        error = "GNOME refused a remote-desktop session: " + reply.why(rc);
        return nullptr;
    }
    auto injector = std::make_unique<MutterInjector>(std::move(bus), path);
    if (!injector->start(error))
        return nullptr;
    injector->refreshLayouts(model);
    return injector;
}

}  // namespace dwell
