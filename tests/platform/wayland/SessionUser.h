#pragma once
// What the private headless compositor sessions of the tests share: the unprivileged user
// that runs a session when the test runs as root (compositors refuse root, and KWin trusts a
// client only when it can read the client's executable), the session's folder, and how its
// programs are started and stopped.

#include "support/Spawn.h"

#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace dwell::test {

// "nobody": it exists on every Debian system.
inline constexpr uid_t kSessionUid = 65534;
inline constexpr gid_t kSessionGid = 65534;

// SIGTERM to the process group led by pid, SIGKILL when it has not ended within 2 s; reaped.
void stopGroup(pid_t pid);
// A new folder /tmp/<prefix>.XXXXXX that every user may enter; throws when it cannot.
std::string makeSessionFolder(const std::string& prefix);
// Gives folder and everything in it to the session's user; throws when it cannot.
void giveToSessionUser(const std::string& folder);
// argv run with exactly vars as its environment, as the session's user when dropPrivileges.
std::vector<std::string> asSessionUser(bool dropPrivileges,
                                       const std::map<std::string, std::string>& vars,
                                       const std::vector<std::string>& argv);

}  // namespace dwell::test
