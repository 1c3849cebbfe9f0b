#include "support/ProcessGroup.h"

#include "support/Files.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <thread>

namespace dwell::test {

using namespace std::chrono_literals;

std::optional<int> reapGroupWithin(pid_t leader, std::chrono::milliseconds timeout)
{
    if (leader <= 0)
        return -1;
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        siginfo_t info{};
        const int r = waitid(P_PID, static_cast<id_t>(leader), &info, WEXITED | WNOHANG | WNOWAIT);
        if (r == 0 && info.si_pid == leader) {
            ::kill(-leader, SIGKILL);
            int status = 0;
            pid_t reaped;
            while ((reaped = waitpid(leader, &status, 0)) < 0 && errno == EINTR) {}
            return reaped == leader ? status : -1;
        }
        if (r < 0 && errno != EINTR)
            return -1;
        if (std::chrono::steady_clock::now() >= end)
            return std::nullopt;
        std::this_thread::sleep_for(10ms);
    }
}

int stopGroup(pid_t leader)
{
    if (leader <= 0)
        return -1;
    ::kill(-leader, SIGTERM);
    if (const std::optional<int> status = reapGroupWithin(leader, 2s))
        return *status;
    return killGroup(leader);
}

void stopGroups(const std::vector<pid_t>& started)
{
    for (auto it = started.rbegin(); it != started.rend(); ++it)
        stopGroup(*it);
}

int killGroup(pid_t leader)
{
    if (leader <= 0)
        return -1;
    ::kill(-leader, SIGKILL);
    return reapGroupWithin(leader, std::chrono::hours(1)).value_or(-1);
}

namespace {

// Each process of /proc with its folder, while f answers true.
template <class F>
void forEachProcess(F f)
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") == std::string::npos)
            f(static_cast<pid_t>(std::stol(name)), entry.path());
    }
}

}  // namespace

std::set<pid_t> processesWithEnvironment(const std::string& entry)
{
    std::set<pid_t> found;
    forEachProcess([&](pid_t pid, const std::filesystem::path& dir) {
        // The entries are separated by NUL bytes; one of another user's is unreadable.
        const std::string environment = '\0' + readFile(dir / "environ");
        if (environment.find('\0' + entry + '\0') != std::string::npos)
            found.insert(pid);
    });
    return found;
}

std::set<pid_t> processesOf(const std::string& path)
{
    std::set<pid_t> found;
    forEachProcess([&](pid_t pid, const std::filesystem::path& dir) {
        // A process that has ended (a zombie) has no executable any more.
        std::error_code gone;
        if (std::filesystem::read_symlink(dir / "exe", gone) == path)
            found.insert(pid);
    });
    return found;
}

}  // namespace dwell::test
