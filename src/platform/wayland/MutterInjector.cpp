#include "MutterInjector.h"

#include "GnomeLayouts.h"

#include "base/Log.h"
#include "platform/keymap/KeymapModel.h"

#include <systemd/sd-bus.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace dwell {
namespace {

constexpr const char* kService = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* kPath = "/org/gnome/Mutter/RemoteDesktop";
constexpr const char* kInterface = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* kSessionInterface = "org.gnome.Mutter.RemoteDesktop.Session";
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

class MutterInjector final : public Injector {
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
        log::warning(log::Category::Platform,
                     "GNOME switches its input sources itself: " + model.layouts()[group]
                         + " is not made active from here (the desktop's own binding, "
                           "Super+Space by default, does)");
        return false;
    }

    int addLayout(KeymapModel&, const std::string& layout) override
    {
        log::warning(log::Category::Platform,
                     "GNOME's input sources are not extended from here: " + layout
                         + " is not added (Settings, Keyboard, Input Sources does)");
        return -1;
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

    std::unique_ptr<Bus> m_bus;
    std::string m_session;
    bool m_broken = false;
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
    Reply reply;
    int has = 0;
    const int rc = sd_bus_call_method(bus.bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                      "org.freedesktop.DBus", "NameHasOwner", &reply.error,
                                      &reply.message, "s", kService);
    if (rc < 0 || sd_bus_message_read(reply.message, "b", &has) < 0) {
        log::warning(log::Category::Platform,
                     "the session bus does not say whether GNOME's remote desktop is there: "
                         + reply.why(rc));
        return false;
    }
    return has != 0;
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
