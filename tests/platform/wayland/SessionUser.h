#pragma once
// What the private headless compositor sessions of the tests share: the unprivileged user
// that runs a session when the test runs as root (compositors refuse root, and KWin trusts a
// client only when it can read the client's executable), the session's folder, and how its
// programs are started and stopped.

#include "support/ProcessGroup.h"
#include "support/Spawn.h"

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace dwell::test {

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// What a session needs: a program (looked up on PATH) or a file (an absolute path), and the
// Debian package that brings it.
struct Needed {
    const char* what;
    const char* package;
};
// The packages of what is missing, each named once, comma-separated; empty when nothing is.
std::string packagesMissingFor(const std::vector<Needed>& needed);

// "nobody": it exists on every Debian system.
inline constexpr uid_t kSessionUid = 65534;
inline constexpr gid_t kSessionGid = 65534;

// A new folder /tmp/<prefix>.XXXXXX that every user may enter; throws when it cannot.
std::string makeSessionFolder(const std::string& prefix);
// Gives folder and everything in it to the session's user; throws when it cannot.
void giveToSessionUser(const std::string& folder);
// The environment of a session's programs: PATH, HOME=home, LANG=C.UTF-8,
// XDG_RUNTIME_DIR=runtimeDir and XDG_SESSION_TYPE=wayland, the session's own variables, and
// env, each over what comes before.
std::map<std::string, std::string> sessionEnvironment(
    const std::string& home, const std::string& runtimeDir,
    const std::map<std::string, std::string>& own, const std::map<std::string, std::string>& env);
// argv run with exactly vars as its environment, as the session's user when dropPrivileges.
std::vector<std::string> asSessionUser(bool dropPrivileges,
                                       const std::map<std::string, std::string>& vars,
                                       const std::vector<std::string>& argv);

// A copy of the built program name (from DWELL_BIN_DIR) in its own folder of the session's
// folder, with a setting.ini of its own, both the session user's (the owner of folder);
// the copy's path. Throws when it cannot.
std::string installForSession(const std::string& folder, const std::string& name,
                              const std::string& settings);

// The rectangle of the window that `xwininfo -name NAME` describes, once it is viewable;
// nothing while it is not.
std::optional<ScreenRect> viewableWindow(const std::string& xwininfoOutput);
// Whether `xdotool getmouselocation --shell` says that XWayland has its pointer at x, y over
// one of its windows: a compositor hands the pointer to a surface only on a motion over it.
bool xPointerOverAWindowAt(const std::string& location, int x, int y);

// How a session runs a program as its own to the end: its standard output.
using SessionRun = std::function<std::string(const std::vector<std::string>&)>;
// Moves the pointer onto x, y with move, again and again, until XWayland itself reports its
// pointer there over one of its windows (xdotool, started with run), so that the window
// under it, not what lay there before it mapped, gets what follows.
void pointXWaylandAt(const SessionRun& run, const std::function<void(int, int)>& move, int x,
                     int y);
// Where an X11 window of XWayland with this exact name is, once it is viewable and, when
// managed is given, once managed says so too.
ScreenRect waitForXWaylandWindow(const SessionRun& run, const std::string& name,
                                 std::chrono::milliseconds timeout,
                                 const std::function<bool()>& managed = {});

}  // namespace dwell::test
