#pragma once
// A window of its own that takes the focus and notes when key events reach it: the
// receiving end for measuring key injection. No X11 header is included here.

#include <chrono>
#include <string>

namespace dwell::test {

class KeyListener {
public:
    using Clock = std::chrono::steady_clock;

    // Connects to display (":N") and maps a window titled "key-listener". ok() says whether
    // that worked.
    explicit KeyListener(const std::string& display);
    ~KeyListener();
    KeyListener(const KeyListener&) = delete;
    KeyListener& operator=(const KeyListener&) = delete;

    bool ok() const { return m_display != nullptr; }
    // Gives the window the input focus and forgets every event so far; throws WaitTimeout
    // when the focus does not arrive.
    void takeFocus();
    // Waits for the next key press (or release) and answers when it was read; false when
    // none came within the timeout.
    bool waitForPress(Clock::time_point& when,
                      std::chrono::milliseconds timeout = std::chrono::seconds(5));
    bool waitForRelease(Clock::time_point& when,
                        std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Drops every event received so far.
    void drain();

private:
    bool waitForType(int type, Clock::time_point& when, std::chrono::milliseconds timeout);

    void* m_display = nullptr;  // Display*
    unsigned long m_window = 0;
};

}  // namespace dwell::test
