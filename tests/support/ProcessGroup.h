#pragma once
// How the tests end the process groups they started (see Spawn.h: every program leads one),
// and find the processes of a program. No X11 header here.
//
// A group is signalled only while its leader is unreaped: until then the leader's number
// names this group and no other, so a signal never reaches a stranger that took the number
// up again. Once the leader has ended, whatever it left in its group is killed while its
// zombie still holds the number, and only then is the leader reaped.

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <sys/types.h>
#include <vector>

namespace dwell::test {

// Waits for a group leader to end; then kills what is left of its group and reaps it. Its
// waitpid status, nullopt when it still runs after the timeout, -1 when it is no child of
// ours.
std::optional<int> reapGroupWithin(pid_t leader, std::chrono::milliseconds timeout);

// Stops a group: SIGTERM to it, SIGKILL to it when the leader has not ended after 2 s; the
// leader is reaped. Its waitpid status, or -1 (also for no leader, pid <= 0).
int stopGroup(pid_t leader);

// Stops each group (stopGroup), the last started first.
void stopGroups(const std::vector<pid_t>& started);

// SIGKILL to a group at once, its leader reaped; its waitpid status, or -1.
int killGroup(pid_t leader);

// The processes whose environment holds entry ("NAME=value") exactly: what a session
// started, found after it left the session's process groups.
std::set<pid_t> processesWithEnvironment(const std::string& entry);

// The processes that run the program at path now (by /proc/<pid>/exe); one that has ended
// is not among them, reaped or not.
std::set<pid_t> processesOf(const std::string& path);

}  // namespace dwell::test
