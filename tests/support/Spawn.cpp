#include "support/Spawn.h"

#include "support/ProcessGroup.h"
#include "support/Wait.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace dwell::test {

namespace {

// The current environment with overrides applied, as posix_spawn wants it.
std::vector<std::string> makeEnv(const std::map<std::string, std::string>& overrides)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (!overrides.contains(entry.substr(0, entry.find('='))))
            env.push_back(entry);
    }
    for (const auto& [name, value] : overrides)
        env.push_back(name + "=" + value);
    return env;
}

std::vector<char*> cstrings(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (std::string& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

pid_t spawnGroup(std::vector<std::string> argv, const std::map<std::string, std::string>& env,
                 int stdoutFd, int keepFd)
{
    if (argv.empty())
        throw std::runtime_error("spawnGroup: empty command");
    std::vector<std::string> envStrings = makeEnv(env);
    std::vector<char*> args = cstrings(argv);
    std::vector<char*> envp = cstrings(envStrings);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd != -1)
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    if (keepFd != -1)
        posix_spawn_file_actions_adddup2(&actions, keepFd, keepFd);  // clears close-on-exec
    // A test's own standard input is no business of its programs.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    // Each program leads its own process group, so a terminal signal to the test does not
    // reach it twice and stopping it reaches its helpers too.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);

    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0)
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
    return pid;
}

int Finished::exitCode() const
{
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Finished runToEnd(const std::vector<std::string>& argv,
                  const std::map<std::string, std::string>& env, std::chrono::milliseconds limit)
{
    using namespace std::chrono_literals;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("runToEnd: pipe failed");
    pid_t pid;
    try {
        pid = spawnGroup(argv, env, fds[1]);
    } catch (...) {
        close(fds[0]);
        close(fds[1]);
        throw;
    }
    close(fds[1]);
    // Read until the program (and whatever it started that holds its output) closes it.
    Finished done;
    const auto end = std::chrono::steady_clock::now() + limit;
    bool open = true;
    while (open && std::chrono::steady_clock::now() < end) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char buf[4096];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n > 0)
            done.output.append(buf, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            open = false;
    }
    close(fds[0]);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    const std::optional<int> status = reapGroupWithin(pid, std::max(left, 0ms));
    if (!status) {
        stopGroup(pid);
        throw WaitTimeout("timed out after " + describeTimeout(limit) + " waiting for `"
                          + commandText(argv) + "` to end");
    }
    done.status = *status;
    return done;
}

std::string commandText(const std::vector<std::string>& argv)
{
    std::string text;
    for (const std::string& a : argv)
        text += (text.empty() ? "" : " ") + a;
    return text;
}

bool onPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

}  // namespace dwell::test
