#include "platform/linux/HeldInputGuard.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace dwell {

std::string HeldInputGuard::findProgram()
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    const fs::path folder = self.parent_path();
    for (const fs::path& candidate :
         {folder / "deckguard", folder / ".." / "libexec" / "dwellpad" / "deckguard"}) {
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.lexically_normal().string();
    }
    return {};
}

bool HeldInputGuard::start(const std::string& program, const std::vector<std::string>& arguments,
                           std::string& error)
{
    int ends[2];
    // Close-on-exec: a program that we start must not hold the socket open, or the watcher
    // would wait for that program too.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        error = std::string("socketpair: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A session of its own: the signal that a terminal or a process-group kill sends to the
    // program does not reach the watcher, which must outlive it.
    posix_spawnattr_setflags(&attr,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(ends[1]);
    if (failed != 0) {
        ::close(ends[0]);
        error = program + ": " + std::strerror(failed);
        return false;
    }
    m_socket = ends[0];
    m_pid = pid;
    return true;
}

void HeldInputGuard::send(HeldInputRecord::Kind kind, unsigned code, bool down)
{
    if (m_socket < 0 || code > 0xFF)
        return;
    const HeldInputRecord record{kind, static_cast<uint8_t>(code), static_cast<uint8_t>(down)};
    // Never blocks and never raises SIGPIPE: a watcher that is gone costs the keys nothing.
    const ssize_t n = ::send(m_socket, &record, sizeof record, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EPIPE) {
        // The watcher ended early (its display went away): collect it and go on without.
        ::close(m_socket);
        m_socket = -1;
        ::waitpid(m_pid, nullptr, WNOHANG);
    }
}

HeldInputGuard::~HeldInputGuard()
{
    // The watcher sees the socket close, finds nothing held (the owner released it all
    // first) and ends on its own; the program does not wait for it.
    if (m_socket >= 0)
        ::close(m_socket);
}

}  // namespace dwell
