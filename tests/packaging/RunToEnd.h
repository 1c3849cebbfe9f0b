#pragma once
// Runs a program to its end and keeps what it printed, standard error joined to standard
// output, for the tests of the installed programs and of the package: runToEnd
// (support/Spawn.h) with a limit that a build of the package stays well within.

#include "support/Spawn.h"

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace dwell::test {

inline Finished runJoined(const std::vector<std::string>& argv,
                          const std::map<std::string, std::string>& env = {})
{
    // The arguments reach sh as its positional parameters, never as text of its script.
    std::vector<std::string> withStderr = {"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1"};
    withStderr.insert(withStderr.end(), argv.begin(), argv.end());
    return runToEnd(withStderr, env, std::chrono::minutes(10));
}

}  // namespace dwell::test
