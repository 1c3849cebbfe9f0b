#pragma once
// The one place that chooses the platform of the desktop the program runs on and starts it:
// X11 (XTest, XKB, EWMH) or Wayland (the compositor's own way of taking keys), each with the
// window policy its panels need. The programs call this and hold no platform choice of
// their own.

#include "platform/PlatformStart.h"

#include <optional>
#include <string>

namespace dwell {

// What the choice looks at, read from the environment (or given by a test).
struct SessionEnvironment {
    std::string waylandDisplay;  // WAYLAND_DISPLAY
    std::string display;         // DISPLAY
    std::string sessionType;     // XDG_SESSION_TYPE: "wayland", "x11", "tty" or empty
    static SessionEnvironment ofThisProcess();
};

enum class DisplayServer { X11, Wayland };

struct PlatformChoice {
    std::optional<DisplayServer> server;
    std::string error;  // when there is none: what the user can do
};

// Wayland inside a Wayland session: a Wayland display is named and the session does not say
// it is X11 (a session started from a console says "tty" or nothing); there XTest would reach
// X11 programs only. X11 where only an X display is named. Neither: an error.
PlatformChoice choosePlatform(const SessionEnvironment& environment);

// Starts the chosen platform: the platform and its window policy, or the error.
PlatformStart createPlatform(
    const SessionEnvironment& environment = SessionEnvironment::ofThisProcess());

}  // namespace dwell
