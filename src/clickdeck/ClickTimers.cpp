#include "clickdeck/ClickTimers.h"

#include "platform/Platform.h"
#include "settings/Settings.h"

#include <algorithm>
#include <climits>
#include <iterator>

namespace dwell {

// --- ClickPacer ---------------------------------------------------------------------------

void ClickPacer::push(uint32_t flags)
{
    if (m_timerEnabled) {
        m_queue.push_back(flags);
        return;
    }
    send(flags);
    // The next event, should one come soon, waits for the gap.
    setTimer(true);
}

void ClickPacer::tick()
{
    if (!m_timerEnabled)
        return;
    if (m_queue.empty()) {
        setTimer(false);
        return;
    }
    const uint32_t flags = m_queue.front();
    m_queue.pop_front();
    send(flags);
}

void ClickPacer::releaseAll()
{
    m_queue.clear();
    setTimer(false);
    // A pending drop holds the left button down in every other program until released.
    if (m_leftHeld)
        send(MOUSEEVENTF_LEFTUP);
    if (m_rightHeld)
        send(MOUSEEVENTF_RIGHTUP);
}

void ClickPacer::send(uint32_t flags)
{
    if (flags & MOUSEEVENTF_LEFTDOWN)
        m_leftHeld = true;
    if (flags & MOUSEEVENTF_LEFTUP)
        m_leftHeld = false;
    if (flags & MOUSEEVENTF_RIGHTDOWN)
        m_rightHeld = true;
    if (flags & MOUSEEVENTF_RIGHTUP)
        m_rightHeld = false;
    if (onInject)
        onInject(flags);
}

void ClickPacer::setTimer(bool enabled)
{
    if (enabled == m_timerEnabled)
        return;
    m_timerEnabled = enabled;
    if (onTimerEnabled)
        onTimerEnabled(enabled);
}

// --- ClickTimers --------------------------------------------------------------------------

namespace {

struct ButtonTexts {
    PanelButton button;
    const char* label;  // shown while the pointer rests on the button
    const char* armed;  // shown once its action is armed, before the delay
    ClickTimer timer;   // the action's timer
};

// clang-format off
constexpr ButtonTexts kButtonTexts[] = {
    {PanelButton::MouseLbtnClick,   "Left Click",         "Left Click in ",     ClickTimer::TimerL},
    {PanelButton::MouseLbtnDBclick, "Double Click",       "Double Click in ",   ClickTimer::TimerDB},
    {PanelButton::MouseLbtnDDclick, "Drag && Drop click", "Drag && Drop in ",   ClickTimer::TimerDD},
    {PanelButton::MouseRbtnClick,   "Right Click",        "Right Click in ",    ClickTimer::TimerR},
    {PanelButton::BtnClose,         "Close Program",      nullptr,              ClickTimer::TimerClick},
};
// clang-format on

constexpr const ButtonTexts& textsOf(PanelButton button)
{
    return kButtonTexts[static_cast<int>(button)];
}

static_assert(
    [] {
        for (int i = 0; i < int(std::size(kButtonTexts)); ++i)
            if (static_cast<int>(kButtonTexts[i].button) != i)
                return false;
        return true;
    }(),
    "kButtonTexts is indexed by PanelButton");

}  // namespace

ClickTimers::ClickTimers(Settings& settings) : m_settings(settings)
{
    m_delayCopy = readDelay();
    // The four action timers each read the file once, as they always have; the file does
    // not change between these reads.
    m_actionMs = int64_t(readDelay()) * 1000;
    setStatus(std::to_string(m_delayCopy) + " sec");
}

int ClickTimers::readDelay() const
{
    // A "Delay" of 0 or less (or one that is no number) clicks after a second: the panel
    // must click for a user who cannot, never wait for ever with its button down.
    const int delay =
        m_settings.readInteger(ini::MouseSetting, ini::Delay, ini::DefaultDelaySeconds);
    return delay < kMinDelaySeconds ? kMinDelaySeconds : delay;
}

std::string ClickTimers::labelText(PanelButton button)
{
    return textsOf(button).label;
}

int ClickTimers::intervalMs(ClickTimer timer) const
{
    switch (timer) {
    case ClickTimer::TimerClick:
        return kHoverMs;
    case ClickTimer::TimerDrop:
        return kDropMs;
    case ClickTimer::TimerL:
    case ClickTimer::TimerDB:
    case ClickTimer::TimerDD:
    case ClickTimer::TimerR:
        break;
    }
    if (m_actionMs <= 0)
        return 0;
    // About 24 days: a "Delay" beyond it waits that long instead of wrapping round to a
    // negative interval.
    return m_actionMs > INT_MAX ? INT_MAX : int(m_actionMs);
}

void ClickTimers::setTimer(ClickTimer timer, bool enabled)
{
    bool& on = m_enabled[index(timer)];
    // A timer of zero interval would fire on every turn of the event loop and click without
    // end: it is never started.
    if (enabled && intervalMs(timer) <= 0)
        return;
    if (on == enabled)
        return;
    on = enabled;
    if (onTimerEnabled)
        onTimerEnabled(timer, enabled);
}

void ClickTimers::setStatus(std::string text)
{
    m_status = std::move(text);
    if (onStatus)
        onStatus(m_status);
}

void ClickTimers::inject(uint32_t flags)
{
    if (onMouseEvent)
        onMouseEvent(flags);
}

void ClickTimers::release(PanelButton button)
{
    if (onRelease)
        onRelease(button);
}

void ClickTimers::hoverProgress(double fraction)
{
    if (onHoverProgress)
        onHoverProgress(fraction);
}

void ClickTimers::enter(PanelButton button)
{
    setTimer(ClickTimer::TimerClick, true);
    setStatus(labelText(button));
    m_hoverSeconds = 0;
    hoverProgress(0);
}

void ClickTimers::leave()
{
    setTimer(ClickTimer::TimerClick, false);
    setStatus(std::string());
    hoverProgress(0);
}

bool ClickTimers::secondsCount() const
{
    for (ClickTimer t : {ClickTimer::TimerClick, ClickTimer::TimerL, ClickTimer::TimerDB,
                         ClickTimer::TimerDD, ClickTimer::TimerR})
        if (enabled(t))
            return true;
    return false;
}

void ClickTimers::secondPassed()
{
    if (enabled(ClickTimer::TimerClick)) {
        const int restSeconds = kHoverMs / 1000;
        m_hoverSeconds = std::min(m_hoverSeconds + 1, restSeconds);
        hoverProgress(double(m_hoverSeconds) / restSeconds);
    }
    if (m_armed != PanelButton::BtnClose && enabled(textsOf(m_armed).timer)
        && m_secondsLeft > 1) {
        --m_secondsLeft;
        setStatus(textsOf(m_armed).armed + std::to_string(m_secondsLeft) + " sec");
    }
}

void ClickTimers::click(PanelButton button)
{
    if (button == PanelButton::BtnClose) {
        if (onClose)
            onClose();
        return;
    }
    const ButtonTexts& texts = textsOf(button);
    // A second click while the action is armed changes nothing: the delay keeps running
    // from the first, and so does its count.
    if (!enabled(texts.timer))
        m_secondsLeft = m_delayCopy;
    m_armed = button;
    setTimer(texts.timer, true);
    setStatus(texts.armed + std::to_string(m_secondsLeft) + " sec");
}

void ClickTimers::fire(ClickTimer timer)
{
    if (!enabled(timer))
        return;
    switch (timer) {
    case ClickTimer::TimerClick:
        m_delayCopy = readDelay();
        inject(MOUSEEVENTF_LEFTDOWN);
        inject(MOUSEEVENTF_LEFTUP);
        setTimer(ClickTimer::TimerClick, false);
        hoverProgress(0);
        break;
    case ClickTimer::TimerL:
        inject(MOUSEEVENTF_LEFTDOWN);
        inject(MOUSEEVENTF_LEFTUP);
        setTimer(ClickTimer::TimerL, false);
        release(PanelButton::MouseLbtnClick);
        break;
    case ClickTimer::TimerDB:
        inject(MOUSEEVENTF_LEFTDOWN);
        inject(MOUSEEVENTF_LEFTUP);
        inject(MOUSEEVENTF_LEFTDOWN);
        inject(MOUSEEVENTF_LEFTUP);
        setTimer(ClickTimer::TimerDB, false);
        release(PanelButton::MouseLbtnDBclick);
        break;
    case ClickTimer::TimerDD:
        inject(MOUSEEVENTF_LEFTDOWN);
        setTimer(ClickTimer::TimerDrop, true);
        setTimer(ClickTimer::TimerDD, false);
        setStatus(kDropText);
        break;
    case ClickTimer::TimerDrop:
        inject(MOUSEEVENTF_LEFTUP);
        setTimer(ClickTimer::TimerDrop, false);
        setStatus(std::string());
        release(PanelButton::MouseLbtnDDclick);
        break;
    case ClickTimer::TimerR:
        inject(MOUSEEVENTF_RIGHTDOWN);
        inject(MOUSEEVENTF_RIGHTUP);
        release(PanelButton::MouseRbtnClick);
        setTimer(ClickTimer::TimerR, false);
        break;
    }
}

void ClickTimers::stop()
{
    for (int i = 0; i < kClickTimerCount; ++i)
        setTimer(static_cast<ClickTimer>(i), false);
}

}  // namespace dwell
