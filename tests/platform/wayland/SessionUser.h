#pragma once
// What the private headless compositor sessions of the tests share: the unprivileged user
// that runs a session when the test runs as root (compositors refuse root, and KWin trusts a
// client only when it can read the client's executable), the session's folder, and how its
// programs are started and stopped.

#include "support/ProcessGroup.h"
#include "support/Spawn.h"

#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace dwell::test {

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// "nobody": it exists on every Debian system.
inline constexpr uid_t kSessionUid = 65534;
inline constexpr gid_t kSessionGid = 65534;

// A new folder /tmp/<prefix>.XXXXXX that every user may enter; throws when it cannot.
std::string makeSessionFolder(const std::string& prefix);
// Gives folder and everything in it to the session's user; throws when it cannot.
void giveToSessionUser(const std::string& folder);
// argv run with exactly vars as its environment, as the session's user when dropPrivileges.
std::vector<std::string> asSessionUser(bool dropPrivileges,
                                       const std::map<std::string, std::string>& vars,
                                       const std::vector<std::string>& argv);

// A copy of the built program name (from DWELL_BIN_DIR) in its own folder of the session's
// folder, with a setting.ini of its own, both the session user's (the owner of folder);
// the copy's path. Throws when it cannot.
std::string installForSession(const std::string& folder, const std::string& name,
                              const std::string& settings);

// Runs argv (as it is: asSessionUser makes it the session user's) to its end; its standard
// output.
std::string runCapturing(const std::vector<std::string>& argv);
// The rectangle of the window that `xwininfo -name NAME` describes, once it is viewable;
// nothing while it is not.
std::optional<ScreenRect> viewableWindow(const std::string& xwininfoOutput);
// Whether `xdotool getmouselocation --shell` says that XWayland has its pointer at x, y over
// one of its windows: a compositor hands the pointer to a surface only on a motion over it.
bool xPointerOverAWindowAt(const std::string& location, int x, int y);

}  // namespace dwell::test
