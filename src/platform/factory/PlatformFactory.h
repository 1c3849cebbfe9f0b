#pragma once
// The one place that chooses the platform of the desktop the program runs on and starts it:
// X11 (XTest, XKB, EWMH) or Wayland (the compositor's own way of taking keys), each with the
// window policy its panels need. The programs call this and hold no platform choice of
// their own.

#include "platform/PanelWindows.h"
#include "platform/PlatformStart.h"

#include <memory>
#include <optional>
#include <string>

struct _XDisplay;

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

// The notices of the suite's panels on the X display the program's own windows are on
// (Qt's connection, borrowed: under XWayland too), so that each program places its panels
// clear of the other's. Null when the windows are on no X display.
std::unique_ptr<PanelWindows> createPanelWindows(_XDisplay* x11Display);

}  // namespace dwell
