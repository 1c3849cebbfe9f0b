#pragma once
// Keeps a watcher process (deckguard) told which keys and buttons this program holds, so
// that they are released however the program ends: a crash, an abort or SIGKILL end it
// without running any of its own code, and a Shift or a button left down on the display
// server would act on every application of the desktop.
//
// The program writes one record per press and release to a socket; the watcher keeps the
// set of what is held and, when the socket closes (which the kernel does for a program that
// is gone, however it went), releases what is still held and ends. No X here: the watcher
// speaks to the display itself.
//
// The watcher may end first (killed, or its display connection lost). A thread of this
// object waits on the socket and sees that at once, by the socket's hang-up, not only at the
// next record: it starts a new watcher and tells it everything held now. When no new one can
// be started, or watchers keep ending, it stops trying, logs why and tells the program once,
// which says so to the user: from then on keys held at a crash would stay held.

#include "platform/linux/ChildReaper.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace dwell {

// One record on the socket.
struct HeldInputRecord {
    enum Kind : uint8_t { Key = 'K', Button = 'B' };
    uint8_t kind;
    uint8_t code;  // X keycode or X pointer button (on Wayland too: evdev code + 8, 1..3)
    uint8_t down;  // 1 pressed, 0 released
};
static_assert(sizeof(HeldInputRecord) == 3);

// The one byte the watcher writes back, once it holds a connection to its display and so
// could release what it is told of. A watcher that ends before saying it cannot work here
// (no display, no fake input), and a new one would fare no better.
inline constexpr char kWatcherReady = 'R';

class HeldInputGuard {
public:
    // A watcher is started again at most kRestartsPerWindow times within any kRestartWindow,
    // so that one that gets ready and then dies again and again is not started for ever.
    static constexpr std::chrono::seconds kRestartWindow{60};
    static constexpr int kRestartsPerWindow = 5;

    // Told, from the guard's thread, that keys are no longer released should the program
    // die; text says why, in a sentence for the user.
    using UnguardedHandler = std::function<void(const std::string& text)>;

    HeldInputGuard() = default;
    ~HeldInputGuard();
    HeldInputGuard(const HeldInputGuard&) = delete;
    HeldInputGuard& operator=(const HeldInputGuard&) = delete;

    // The watcher installed with the programs: next to the running executable, else in
    // ../libexec/dwellpad/ from its folder. Empty when there is none.
    static std::string findProgram();

    // Starts program (the watcher) for the display named display. False, with the reason in
    // error, when it cannot be started; the program then works without it, and the handler
    // hears of it.
    bool start(const std::string& program, const std::string& display, std::string& error)
    {
        return start(program, std::vector<std::string>{display}, error);
    }
    // The same with these arguments (see deckguard.cpp). An empty program names a watcher
    // that is not installed.
    bool start(const std::string& program, const std::vector<std::string>& arguments,
               std::string& error);
    // Whether a watcher is there now.
    bool running() const;
    // The watcher's process, or -1 (for tests).
    pid_t watcherPid() const;

    void pressed(HeldInputRecord::Kind kind, unsigned code) { send(kind, code, true); }
    void released(HeldInputRecord::Kind kind, unsigned code) { send(kind, code, false); }

    // handler is called once when the protection is gone for good: at once when it is
    // gone already. An empty handler stops the calls; once this returns, none is under way.
    void onUnguarded(UnguardedHandler handler);

    // The sentence the handler gets for a reason ("... cannot be started again: ...").
    static std::string unguardedText(const std::string& reason);

private:
    // What the watcher is told of: kind in the high byte, code in the low byte.
    using Held = uint16_t;

    void send(HeldInputRecord::Kind kind, unsigned code, bool down);
    // Under m_mutex: a new socket with every held record written into it, then the
    // watcher on its other end. False, with the reason, when it cannot be started.
    bool spawnWatcher(std::string& error);
    // The thread: waits for the watcher's word and for its end.
    void watch();
    // Under m_mutex: whether another restart stays within the limit, counting this one.
    bool mayRestart(std::chrono::steady_clock::time_point now);
    // Logs the loss and tells the handler (now or when it is set).
    void lose(const std::string& reason);
    void stopThread();

    mutable std::mutex m_mutex;
    int m_socket = -1;
    pid_t m_pid = -1;
    bool m_ready = false;  // the watcher of m_socket has said kWatcherReady
    std::string m_program;
    std::vector<std::string> m_arguments;
    std::set<Held> m_held;
    std::deque<std::chrono::steady_clock::time_point> m_restarts;

    int m_wake = -1;  // eventfd that ends the thread
    std::thread m_thread;
    ChildReaper m_reaper;  // watchers that ended

    std::mutex m_handlerMutex;  // held while the handler runs, and to change it
    UnguardedHandler m_handler;
    std::optional<std::string> m_lost;  // the text, once the protection is gone
};

}  // namespace dwell
