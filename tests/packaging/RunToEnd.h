#pragma once
// Runs a program to its end and keeps what it printed, for the tests of the installed
// programs and of the package. No time limit of its own: ctest's timeout ends a hung test.

#include "support/Spawn.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <cerrno>
#include <sys/wait.h>

namespace dwell::test {

struct Finished {
    // The exit code, or -1 when the program did not exit normally.
    int exitCode = -1;
    // Standard output and standard error, in the order written.
    std::string output;
};

inline Finished runToEnd(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& env = {})
{
    std::FILE* capture = std::tmpfile();
    if (!capture)
        throw std::runtime_error("cannot make a temporary file");
    const int fd = fileno(capture);
    // Standard error joins standard output. The arguments reach sh as its positional
    // parameters, never as text of its script.
    std::vector<std::string> withStderr = {"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1"};
    withStderr.insert(withStderr.end(), argv.begin(), argv.end());
    const pid_t pid = spawnGroup(withStderr, env, fd);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    Finished done;
    done.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::rewind(capture);
    int c;
    while ((c = std::fgetc(capture)) != EOF)
        done.output.push_back(char(c));
    std::fclose(capture);
    return done;
}

inline std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace dwell::test
