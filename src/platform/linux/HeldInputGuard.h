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

#include <cstdint>
#include <string>
#include <sys/types.h>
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

class HeldInputGuard {
public:
    HeldInputGuard() = default;
    ~HeldInputGuard();
    HeldInputGuard(const HeldInputGuard&) = delete;
    HeldInputGuard& operator=(const HeldInputGuard&) = delete;

    // The watcher installed with the programs: next to the running executable, else in
    // ../libexec/dwellpad/ from its folder. Empty when there is none.
    static std::string findProgram();

    // Starts program (the watcher) for the display named display. False, with the reason in
    // error, when it cannot be started; the program then works without it.
    bool start(const std::string& program, const std::string& display, std::string& error)
    {
        return start(program, std::vector<std::string>{display}, error);
    }
    // The same with these arguments (see deckguard.cpp).
    bool start(const std::string& program, const std::vector<std::string>& arguments,
               std::string& error);
    bool running() const { return m_socket >= 0; }

    void pressed(HeldInputRecord::Kind kind, unsigned code) { send(kind, code, true); }
    void released(HeldInputRecord::Kind kind, unsigned code) { send(kind, code, false); }

private:
    void send(HeldInputRecord::Kind kind, unsigned code, bool down);

    int m_socket = -1;
    pid_t m_pid = -1;
};

}  // namespace dwell
