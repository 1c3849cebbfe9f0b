#include "platform/linux/HeldInputGuard.h"

#include "base/Log.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <system_error>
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

std::string HeldInputGuard::unguardedText(const std::string& reason)
{
    return reason + ". Keys and buttons that this program holds may stay held after a crash.";
}

bool HeldInputGuard::start(const std::string& program, const std::vector<std::string>& arguments,
                           std::string& error)
{
    if (program.empty()) {
        error = "The key-release watcher deckguard is not installed beside this program";
        lose(error);
        return false;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_program = program;
        m_arguments = arguments;
        if (!spawnWatcher(error)) {
            error = "Cannot start the key-release watcher " + error;
        } else {
            m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
            // Signals stay with the program's other threads: this one only waits.
            sigset_t all, previous;
            sigfillset(&all);
            pthread_sigmask(SIG_SETMASK, &all, &previous);
            try {
                if (m_wake < 0)
                    throw std::system_error(errno, std::generic_category(), "eventfd");
                m_thread = std::thread(&HeldInputGuard::watch, this);
            } catch (const std::system_error& e) {
                // The watcher runs, but its end would go unseen: that is worth saying.
                error = std::string("Cannot watch the key-release watcher: ") + e.what();
            }
            pthread_sigmask(SIG_SETMASK, &previous, nullptr);
            if (m_thread.joinable())
                return true;
        }
    }
    lose(error);
    return false;
}

bool HeldInputGuard::spawnWatcher(std::string& error)
{
    int ends[2];
    // Close-on-exec: a program that we start must not hold the socket open, or the watcher
    // would wait for that program too.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        error = std::string("(socketpair: ") + std::strerror(errno) + ")";
        return false;
    }
    // The new watcher hears of what is held before it runs: the records wait in the socket,
    // so whenever the program might end from now on, the watcher will know of them.
    for (Held held : m_held) {
        const HeldInputRecord record{static_cast<uint8_t>(held >> 8),
                                     static_cast<uint8_t>(held & 0xFF), 1};
        ::send(ends[0], &record, sizeof record, MSG_NOSIGNAL | MSG_DONTWAIT);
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
    std::vector<char*> argv = {const_cast<char*>(m_program.c_str())};
    for (const std::string& argument : m_arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failed =
        ::posix_spawn(&pid, m_program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(ends[1]);
    if (failed != 0) {
        ::close(ends[0]);
        error = m_program + ": " + std::strerror(failed);
        return false;
    }
    m_socket = ends[0];
    m_pid = pid;
    m_ready = false;
    return true;
}

bool HeldInputGuard::running() const
{
    const std::lock_guard lock(m_mutex);
    return m_socket >= 0;
}

pid_t HeldInputGuard::watcherPid() const
{
    const std::lock_guard lock(m_mutex);
    return m_pid;
}

void HeldInputGuard::send(HeldInputRecord::Kind kind, unsigned code, bool down)
{
    if (code > 0xFF)
        return;
    const std::lock_guard lock(m_mutex);
    const Held held = static_cast<Held>(kind << 8 | code);
    if (down)
        m_held.insert(held);
    else
        m_held.erase(held);
    if (m_socket < 0)
        return;
    const HeldInputRecord record{kind, static_cast<uint8_t>(code), static_cast<uint8_t>(down)};
    // Never blocks and never raises SIGPIPE. A watcher that is gone costs the keys nothing:
    // the thread sees its end and tells the next one what is held, this record included.
    ::send(m_socket, &record, sizeof record, MSG_NOSIGNAL | MSG_DONTWAIT);
}

void HeldInputGuard::watch()
{
    for (;;) {
        int socket;
        {
            const std::lock_guard lock(m_mutex);
            socket = m_socket;
        }
        // Only this thread closes or replaces the socket: the copy stays valid.
        pollfd fds[2] = {{socket, POLLIN, 0}, {m_wake, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            lose(std::string("Cannot watch the key-release watcher: poll: ")
                 + std::strerror(errno));
            return;
        }
        if (fds[1].revents)
            return;
        if (!fds[0].revents)
            continue;
        char word[16];
        const ssize_t n = ::recv(socket, word, sizeof word, MSG_DONTWAIT);
        if (n > 0) {
            if (std::find(word, word + n, kWatcherReady) != word + n) {
                const std::lock_guard lock(m_mutex);
                m_ready = true;
            }
            continue;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;

        // The watcher is gone: its end of the socket closed (a hang-up, or a reset).
        std::string reason;
        {
            const std::lock_guard lock(m_mutex);
            ::close(m_socket);
            m_socket = -1;
            const pid_t ended = m_pid;
            m_reaper.adopt(ended);
            m_pid = -1;
            std::string error;
            if (!m_ready) {
                reason = "The key-release watcher " + m_program
                         + " ended before it could release anything (its own message says why)";
            } else if (!mayRestart(std::chrono::steady_clock::now())) {
                reason = "The key-release watcher " + m_program + " ended "
                         + std::to_string(kRestartsPerWindow + 1) + " times within "
                         + std::to_string(kRestartWindow.count()) + " seconds";
            } else if (!spawnWatcher(error)) {
                reason = "The key-release watcher ended and cannot be started again: " + error;
            } else {
                log::warning(log::Category::Platform,
                             "the key-release watcher (process " + std::to_string(ended)
                                 + ") ended; a new one (process " + std::to_string(m_pid)
                                 + ") is told of the " + std::to_string(m_held.size())
                                 + " keys and buttons held now");
                continue;
            }
        }
        lose(reason);
        return;
    }
}

bool HeldInputGuard::mayRestart(std::chrono::steady_clock::time_point now)
{
    while (!m_restarts.empty() && now - m_restarts.front() > kRestartWindow)
        m_restarts.pop_front();
    if (m_restarts.size() >= static_cast<size_t>(kRestartsPerWindow))
        return false;
    m_restarts.push_back(now);
    return true;
}

void HeldInputGuard::lose(const std::string& reason)
{
    const std::string text = unguardedText(reason);
    log::warning(log::Category::Platform, text);
    const std::lock_guard lock(m_handlerMutex);
    m_lost = text;
    if (m_handler)
        m_handler(text);
}

void HeldInputGuard::onUnguarded(UnguardedHandler handler)
{
    const std::lock_guard lock(m_handlerMutex);
    m_handler = std::move(handler);
    if (m_handler && m_lost)
        m_handler(*m_lost);
}

void HeldInputGuard::stopThread()
{
    if (!m_thread.joinable())
        return;
    const uint64_t one = 1;
    while (::write(m_wake, &one, sizeof one) < 0 && errno == EINTR) {}
    m_thread.join();
}

HeldInputGuard::~HeldInputGuard()
{
    stopThread();
    // The watcher sees the socket close, finds nothing held (the owner released it all
    // first) and ends on its own; the program does not wait for it.
    if (m_socket >= 0)
        ::close(m_socket);
    if (m_pid > 0)
        m_reaper.adopt(m_pid);
    if (m_wake >= 0)
        ::close(m_wake);
}

}  // namespace dwell
