#pragma once
// How the tests start the programs and servers they need: with the test's environment plus
// overrides, standard input from /dev/null, and each program leading a process group of its
// own, so that stopping it reaches whatever it started itself. No X11 header here.

#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace dwell::test {

// Starts argv (searched on PATH). stdoutFd, when not -1, becomes its standard output;
// keepFd, when not -1, is inherited under its own number. Throws std::runtime_error when
// the program cannot be started.
pid_t spawnGroup(std::vector<std::string> argv, const std::map<std::string, std::string>& env,
                 int stdoutFd = -1, int keepFd = -1);

// Whether program is on PATH.
bool onPath(const std::string& program);

// Kills every process but this one whose environment holds marker (a session's own folder,
// which its buses and displays are named after), and its process group: the ones that left
// the groups a session stops, as IBus does, which the GNOME shell starts and which then holds
// the test's output open. Returns how many there were.
int killStrays(const std::string& marker);

}  // namespace dwell::test
