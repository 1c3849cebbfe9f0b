#pragma once
// The logic of the mouse-click panel, with no clock and no Qt of its own: which of its six
// timers run, what each does when it fires, and the status texts. The panel's QTimers call
// fire() and tests call it directly; the panel learns what to do through the hooks.
//
// The injected button events do not go straight to the system: they pass through a
// ClickPacer, which spaces them as a hand would press and release a button.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace dwell {

class Settings;

// The panel's five buttons.
enum class PanelButton {
    MouseLbtnClick,
    MouseLbtnDBclick,
    MouseLbtnDDclick,
    MouseRbtnClick,
    BtnClose
};

// The panel's timers. TimerClick is the hover click; TimerDrop releases a drag.
enum class ClickTimer { TimerClick, TimerL, TimerDB, TimerDD, TimerDrop, TimerR };
inline constexpr int kClickTimerCount = 6;

// Spaces injected button events: the first goes out at once, and each later one only when
// the pacing timer has run kGapMs since the one before. A press and its release then never
// share an instant, and the four events of a double click span 3 x kGapMs.
//
// Why 20 ms: measured on Xvfb with openbox grabbing every press on its clients (its default
// Focus/Raise bindings), no event was lost at any spacing from 0 to 20 ms, into xev and into
// a Qt window that never takes the focus, even with the window manager stalled for 100 ms.
// xterm took two clicks as a double click with 200 ms from release to press and no longer
// with 240 ms (its 250 ms multi-click time); Qt and GTK count 400 ms from press to press.
// So the spacing is not needed against loss there; it makes the click a hand's: the button
// is down for longer than one frame of a 60 Hz program that polls the button state, and a
// press and its release never share a timestamp. As sent, xev saw 16 to 31 ms between the
// events and 61 to 72 ms for a whole double click.
class ClickPacer {
public:
    static constexpr int kGapMs = 20;

    // Sends one MOUSEEVENTF_* event to the system.
    std::function<void(uint32_t flags)> onInject;
    // Starts (true) or stops (false) the pacing timer of kGapMs.
    std::function<void(bool enabled)> onTimerEnabled;

    // Queues one event (a single MOUSEEVENTF_* flag); sends it at once when the last event
    // went out at least kGapMs ago.
    void push(uint32_t flags);
    // The pacing timer ran out: the next event goes out, or the pacer falls idle.
    void tick();
    // The program ends: events not yet sent are dropped, and every button still held down
    // by an event sent is released now.
    void releaseAll();

    bool timerEnabled() const { return m_timerEnabled; }
    size_t pending() const { return m_queue.size(); }
    bool leftHeld() const { return m_leftHeld; }
    bool rightHeld() const { return m_rightHeld; }

private:
    void send(uint32_t flags);
    void setTimer(bool enabled);

    std::deque<uint32_t> m_queue;
    bool m_timerEnabled = false;
    bool m_leftHeld = false;
    bool m_rightHeld = false;
};

class ClickTimers {
public:
    // Reads [MouseSetting] "Delay" for the status texts and for the four action timers; the
    // action timers keep that interval for the panel's whole life.
    explicit ClickTimers(Settings& settings);

    // Starts or stops the panel's timer; a start always follows a stop or the creation, so
    // a running timer is never restarted.
    std::function<void(ClickTimer timer, bool enabled)> onTimerEnabled;
    // One button event for the pacer.
    std::function<void(uint32_t flags)> onMouseEvent;
    // The status box shows this text ("&&" stands for "&").
    std::function<void(const std::string& text)> onStatus;
    // The button's action is done: it pops up again.
    std::function<void(PanelButton button)> onRelease;
    // Close was clicked: the panel closes, which ends the program.
    std::function<void()> onClose;
    // How far the rest on the hovered button has gone towards its click, 0 to 1.
    std::function<void(double fraction)> onHoverProgress;

    // The pointer entered or left a button.
    void enter(PanelButton button);
    void leave();
    // A click on a button: arms its action (Close closes).
    void click(PanelButton button);
    // One second passed while a rest or an armed action runs (the panel's second timer
    // runs while secondsCount() says so): the rest's progress grows and the armed action's
    // status counts down ("Left Click in 2 sec").
    void secondPassed();
    bool secondsCount() const;
    // A timer of the panel ran out. A timer that is not running does nothing.
    void fire(ClickTimer timer);
    // The program ends: every timer stops.
    void stop();

    bool enabled(ClickTimer timer) const { return m_enabled[index(timer)]; }
    // The interval the panel's timer runs with. A "Delay" of 0 or less counts as 1; one too
    // long for a timer gets the longest interval a timer holds.
    int intervalMs(ClickTimer timer) const;
    // "Delay" as read at creation and at the latest hover click: the status texts' number.
    int delayCopy() const { return m_delayCopy; }
    const std::string& status() const { return m_status; }

    // The text the status box shows while the pointer rests on a button.
    static std::string labelText(PanelButton button);

    static constexpr int kHoverMs = 3000;
    static constexpr int kDropMs = 5000;
    static constexpr const char* kDropText = "Drop in 5 sec";

private:
    static int index(ClickTimer timer) { return static_cast<int>(timer); }
    static constexpr int kMinDelaySeconds = 1;
    void hoverProgress(double fraction);
    PanelButton m_armed = PanelButton::BtnClose;  // the action armed last
    int m_secondsLeft = 0;
    int m_hoverSeconds = 0;
    int readDelay() const;
    void setTimer(ClickTimer timer, bool enabled);
    void setStatus(std::string text);
    void inject(uint32_t flags);
    void release(PanelButton button);

    Settings& m_settings;
    int m_delayCopy;
    // "Delay" x 1000, wide enough for any "Delay" the file can hold.
    int64_t m_actionMs;
    bool m_enabled[kClickTimerCount] = {};
    std::string m_status;
};

}  // namespace dwell
