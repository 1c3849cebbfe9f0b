#pragma once
// Qt makes its connection to the session bus itself, on the user-interface thread, the first
// time a panel is shown (the screen readers' bridge) or the tray looks for a notification
// area, and waits up to 25 s for a bus that accepts the connection but does not answer. The
// programs therefore ask the bus first, off that thread, as they start; a bus that has not
// answered by the first showing is given up for the run: Qt's connection is made to fail at
// once, so that nothing of Qt ever waits on it. The panels then go on without a screen
// readers' bridge and without a StatusNotifier icon (an XEmbed notification area still
// shows the icon), and the log says so.

#include <chrono>
#include <memory>

namespace dwell {

class Platform;

class SessionBusCheck {
public:
    // Starts asking the session bus, off this thread.
    explicit SessionBusCheck(Platform& platform);
    ~SessionBusCheck();
    SessionBusCheck(const SessionBusCheck&) = delete;
    SessionBusCheck& operator=(const SessionBusCheck&) = delete;

    // Waits for the answer until limit after the start; with none in time, gives the bus up.
    // Once the application exists and before anything is shown.
    void settle(std::chrono::milliseconds limit);

private:
    struct Answer;
    std::shared_ptr<Answer> m_answer;
    std::chrono::steady_clock::time_point m_started;
};

// Whether this run has given the session bus up: Qt will not use it, so looking for a
// notification area waits on nothing.
bool sessionBusGivenUp();

}  // namespace dwell
