#pragma once
// Reaps the programs this process starts and leaves running on their own, so that none of
// them lingers as a zombie for the rest of the session.
//
// One thread waits for all of them at once: each child is watched through a pidfd, and the
// thread polls them all together with an eventfd that announces new ones. It exists only
// while a child it watches is still running, so a program that has started nothing, or
// whose started programs have all ended, carries no extra thread. Only the pids handed in
// are ever waited for: children that other code starts (Qt's) are left to their owners.

#include <mutex>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace dwell {

class ChildReaper {
public:
    ChildReaper();
    // Stops the thread and reaps the children that have ended; those still running are
    // left to the system, which takes them over when this process ends.
    ~ChildReaper();
    ChildReaper(const ChildReaper&) = delete;
    ChildReaper& operator=(const ChildReaper&) = delete;

    // Takes a child that this process has just started and not waited for; it is reaped as
    // soon as it ends.
    void adopt(pid_t pid);

private:
    struct Child {
        pid_t pid;
        int pidfd;
    };

    void run();
    // Reaps the children the thread cannot watch (no pidfd, no thread) that have ended.
    void sweepUnwatched();

    std::mutex m_mutex;
    std::vector<Child> m_children;   // watched by the thread
    std::vector<pid_t> m_unwatched;  // reaped by sweepUnwatched at each adoption and at the end
    int m_wake = -1;                 // eventfd: the thread re-reads m_children when it is set
    bool m_running = false;          // the thread is in run() and will notice m_wake
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace dwell
