#pragma once
// How the tests start the programs and servers they need: with the test's environment plus
// overrides, standard input from /dev/null, and each program leading a process group of its
// own, so that stopping it reaches whatever it started itself. No X11 header here.

#include <chrono>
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

// How long a program that a test runs to its end may take.
inline constexpr std::chrono::milliseconds kRunLimit{30000};

// What a program run to its end left.
struct Finished {
    int status = -1;     // as waitpid reports it; -1 when it was no child of ours
    std::string output;  // its standard output
    // Its exit code, or -1 when it did not exit normally.
    int exitCode() const;
};

// Starts argv like spawnGroup and reads its standard output until it is closed; then reaps
// the program (whatever it left in its process group is killed). When it has not ended
// within limit its group is stopped and WaitTimeout (support/Wait.h) names the command.
Finished runToEnd(const std::vector<std::string>& argv,
                  const std::map<std::string, std::string>& env = {},
                  std::chrono::milliseconds limit = kRunLimit);

// A command as the messages give it: its words joined by spaces.
std::string commandText(const std::vector<std::string>& argv);

// Whether program is on PATH.
bool onPath(const std::string& program);

}  // namespace dwell::test
