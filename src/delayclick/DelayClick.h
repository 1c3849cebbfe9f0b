#pragma once
// The delay-click mechanism that every tapdeck panel uses: resting the pointer on a
// button for DelaySeconds seconds activates it, and keeps activating it every DelaySeconds
// seconds while the pointer stays.
//
// A plain state machine with no clock of its own: the panel's one-second timer calls
// tick(), and tests call it directly. The panel learns what to do through three hooks.

#include <functional>
#include <string>

namespace dwell {

class Settings;

class DelayClick {
public:
    explicit DelayClick(Settings& settings);

    // Switches the timer on or off; called by enter() and leave().
    std::function<void(bool enabled)> onTimerEnabled;
    // Runs the delay-click action of the button with this tag (from tick()).
    std::function<void(const std::string& tag)> onActivate;
    // DelaySeconds changed through the stepper; called before the file is written.
    std::function<void(int delaySeconds)> onDelayChanged;
    // On panels with a "Delay Click Mode" box: whether a rest on the control with this tag
    // acts now (with the box unchecked, only the box itself does). Unset: always.
    std::function<bool(const std::string& tag)> mayAct;

    // The panel became visible: re-read DelaySeconds and restart the countdown.
    void show();
    // The pointer entered a button (or the mode box) carrying this tag.
    void enter(const std::string& tag);
    // The pointer left it.
    void leave();
    // One tick of the one-second timer.
    void tick();

    // The delay stepper. Each returns false and changes nothing at its bound; otherwise it
    // changes DelaySeconds, reports it through onDelayChanged and writes the file (which
    // may throw AppError). The countdown is left alone.
    bool stepDown();
    bool stepUp();
    bool canStepDown() const { return m_delaySeconds > kMinDelay; }
    bool canStepUp() const { return m_delaySeconds < kMaxDelay; }

    const std::string& hoverTag() const { return m_hoverTag; }
    // Clears the hover tag so that nothing more matches in this tick.
    void clearHoverTag() { m_hoverTag.clear(); }
    int countdown() const { return m_countdown; }
    int delaySeconds() const { return m_delaySeconds; }
    bool timerEnabled() const { return m_timerEnabled; }

    static constexpr int kMinDelay = 1;
    static constexpr int kMaxDelay = 10;

private:
    int readDelay() const;
    void setTimer(bool enabled);
    void writeDelay();

    Settings& m_settings;
    std::string m_hoverTag;
    int m_delaySeconds;
    int m_countdown;
    bool m_timerEnabled = false;
};

}  // namespace dwell
