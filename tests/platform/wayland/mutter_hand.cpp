// mutter-hand: the pointer (and a key now and then) of the end-to-end tests on a headless GNOME compositor, moved and
// clicked as a hand would, through a remote-desktop session of its own (Mutter has no other
// way in). Run as the compositor's user with the session bus in its environment; it reads one
// command a line from the socket whose number is its argument and answers each with "ok" once
// Mutter has taken it, or "error: ..." (and "ready" once its session has started):
//
//   move DX DY      moves the pointer by DX, DY pixels (the screen's edges stop it)
//   press BUTTON    presses a button (Linux input code: 272 left, 273 right)
//   release BUTTON  releases it
//   tap KEY         presses and releases a key (evdev code: 57 space)
//
// It ends when the socket closes; Mutter then ends its session.

#include <systemd/sd-bus.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char* kService = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* kSessionInterface = "org.gnome.Mutter.RemoteDesktop.Session";

struct Call {
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    ~Call()
    {
        sd_bus_message_unref(reply);
        sd_bus_error_free(&error);
    }
    std::string why(int rc) const { return error.message ? error.message : std::strerror(-rc); }
};

bool say(int fd, const std::string& line)
{
    const std::string text = line + "\n";
    return ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const int fd = std::atoi(argv[1]);
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0) {
        say(fd, "error: no session bus");
        return 1;
    }
    const char* path = nullptr;
    {
        Call create;
        const int rc = sd_bus_call_method(bus, kService, "/org/gnome/Mutter/RemoteDesktop",
                                          "org.gnome.Mutter.RemoteDesktop", "CreateSession",
                                          &create.error, &create.reply, "");
        if (rc < 0 || sd_bus_message_read(create.reply, "o", &path) < 0) {
            say(fd, "error: CreateSession: " + create.why(rc));
            return 1;
        }
        const std::string session = path;
        Call start;
        const int started = sd_bus_call_method(bus, kService, session.c_str(), kSessionInterface,
                                               "Start", &start.error, &start.reply, "");
        if (started < 0) {
            say(fd, "error: Start: " + start.why(started));
            return 1;
        }
        // Mutter makes a session's pointer at its first use, and a headless seat has no
        // pointer before that: XWayland and the clients take the new pointer while the next
        // events are on their way, and a click among them can be lost. A motion there and back
        // makes it now, and the hand is ready once the desktop has seen it.
        const auto moved = std::chrono::steady_clock::now();
        for (const double step : {1.0, -1.0}) {
            Call move;
            const int rc = sd_bus_call_method(bus, kService, session.c_str(), kSessionInterface,
                                              "NotifyPointerMotionRelative", &move.error,
                                              &move.reply, "dd", step, 0.0);
            if (rc < 0) {
                say(fd, "error: NotifyPointerMotionRelative: " + move.why(rc));
                return 1;
            }
        }
        for (;;) {
            const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - moved);
            Call idle;
            uint64_t ms = 0;
            const int rc = sd_bus_call_method(
                bus, "org.gnome.Mutter.IdleMonitor", "/org/gnome/Mutter/IdleMonitor/Core",
                "org.gnome.Mutter.IdleMonitor", "GetIdletime", &idle.error, &idle.reply, "");
            if (rc < 0 || sd_bus_message_read(idle.reply, "t", &ms) < 0) {
                say(fd, "error: GetIdletime: " + idle.why(rc));
                return 1;
            }
            if (static_cast<int64_t>(ms) <= since.count())
                break;
            if (since > std::chrono::seconds(5)) {
                say(fd, "error: the desktop did not see the hand's first motion");
                return 1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        say(fd, "ready");
        std::string buffer;
        char chunk[256];
        for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) {
            buffer.append(chunk, static_cast<size_t>(n));
            for (size_t end; (end = buffer.find('\n')) != std::string::npos;) {
                const std::string line = buffer.substr(0, end);
                buffer.erase(0, end + 1);
                Call call;
                int rc = -EINVAL;
                double dx = 0, dy = 0;
                int button = 0;
                if (std::sscanf(line.c_str(), "move %lf %lf", &dx, &dy) == 2)
                    rc = sd_bus_call_method(bus, kService, session.c_str(), kSessionInterface,
                                            "NotifyPointerMotionRelative", &call.error, &call.reply,
                                            "dd", dx, dy);
                else if (std::sscanf(line.c_str(), "press %d", &button) == 1)
                    rc = sd_bus_call_method(bus, kService, session.c_str(), kSessionInterface,
                                            "NotifyPointerButton", &call.error, &call.reply, "ib",
                                            button, 1);
                else if (std::sscanf(line.c_str(), "release %d", &button) == 1)
                    rc = sd_bus_call_method(bus, kService, session.c_str(), kSessionInterface,
                                            "NotifyPointerButton", &call.error, &call.reply, "ib",
                                            button, 0);
                else if (std::sscanf(line.c_str(), "tap %d", &button) == 1) {
                    rc = sd_bus_call_method(bus, kService, session.c_str(), kSessionInterface,
                                            "NotifyKeyboardKeycode", &call.error, &call.reply,
                                            "ub", static_cast<uint32_t>(button), 1);
                    if (rc >= 0)
                        rc = sd_bus_call_method(bus, kService, session.c_str(), kSessionInterface,
                                                "NotifyKeyboardKeycode", &call.error,
                                                &call.reply, "ub", static_cast<uint32_t>(button),
                                                0);
                }
                if (!say(fd, rc >= 0 ? "ok" : "error: " + line + ": " + call.why(rc)))
                    return 1;
            }
        }
    }
    sd_bus_flush_close_unref(bus);
    return 0;
}
