#include "ChildReaper.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace dwell {
namespace {

// Reaps pid if it has ended. True when it is gone (reaped now, or not a child any more).
bool reapIfEnded(pid_t pid)
{
    int status;
    pid_t r;
    while ((r = waitpid(pid, &status, WNOHANG)) < 0 && errno == EINTR) {}
    return r == pid || (r < 0 && errno == ECHILD);
}

// A pidfd for pid. Called through syscall(): the glibc 2.36 header declares pidfd_open
// without C linkage, so C++ cannot link against it.
int openPidfd(pid_t pid)
{
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

// Sets the eventfd, which wakes the thread from its poll.
void wake(int eventFd)
{
    const uint64_t one = 1;
    while (write(eventFd, &one, sizeof one) < 0 && errno == EINTR) {}
}

}  // namespace

ChildReaper::ChildReaper() : m_wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

ChildReaper::~ChildReaper()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        if (m_running)
            wake(m_wake);
    }
    if (m_thread.joinable())
        m_thread.join();
    for (const Child& child : m_children) {
        reapIfEnded(child.pid);
        close(child.pidfd);
    }
    sweepUnwatched();
    if (m_wake >= 0)
        close(m_wake);
}

void ChildReaper::adopt(pid_t pid)
{
    const std::lock_guard lock(m_mutex);
    sweepUnwatched();
    // A pid cannot be reused before it is reaped, and only this object reaps it: the pidfd
    // names this very child even when it has ended already.
    const int pidfd = m_wake >= 0 ? openPidfd(pid) : -1;
    if (pidfd < 0) {
        m_unwatched.push_back(pid);
        return;
    }
    m_children.push_back({pid, pidfd});
    if (m_running) {
        wake(m_wake);
        return;
    }
    // The last thread saw no child left and has ended, or never ran.
    if (m_thread.joinable())
        m_thread.join();
    // Signals stay with the program's other threads: this one only waits.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    try {
        m_thread = std::thread(&ChildReaper::run, this);
        m_running = true;
    } catch (const std::system_error&) {
        m_children.pop_back();
        close(pidfd);
        m_unwatched.push_back(pid);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void ChildReaper::run()
{
    std::vector<pollfd> fds;
    for (;;) {
        {
            const std::lock_guard lock(m_mutex);
            if (m_stopping || m_children.empty()) {
                m_running = false;
                return;
            }
            fds.assign(1, pollfd{m_wake, POLLIN, 0});
            for (const Child& child : m_children)
                fds.push_back(pollfd{child.pidfd, POLLIN, 0});
        }
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) {
            // Nothing to wait with: the children left are reaped at the next adoption's
            // sweep or at the end.
            const std::lock_guard lock(m_mutex);
            for (const Child& child : m_children) {
                close(child.pidfd);
                m_unwatched.push_back(child.pid);
            }
            m_children.clear();
            m_running = false;
            return;
        }
        if (fds[0].revents & POLLIN) {
            uint64_t count;
            while (read(m_wake, &count, sizeof count) < 0 && errno == EINTR) {}
        }
        const std::lock_guard lock(m_mutex);
        for (size_t i = 1; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const auto it = std::find_if(m_children.begin(), m_children.end(),
                                         [&](const Child& c) { return c.pidfd == fds[i].fd; });
            if (it != m_children.end() && reapIfEnded(it->pid)) {
                close(it->pidfd);
                m_children.erase(it);
            }
        }
    }
}

void ChildReaper::sweepUnwatched()
{
    std::erase_if(m_unwatched, reapIfEnded);
}

}  // namespace dwell
