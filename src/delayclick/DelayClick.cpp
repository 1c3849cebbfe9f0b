#include "delayclick/DelayClick.h"

#include "settings/Settings.h"

namespace dwell {

DelayClick::DelayClick(Settings& settings)
    : m_settings(settings), m_delaySeconds(ini::DefaultDelaySeconds), m_countdown(m_delaySeconds)
{
}

int DelayClick::readDelay() const
{
    return m_settings.readInteger(ini::Keyboard, ini::DelayClick, ini::DefaultDelaySeconds);
}

void DelayClick::setTimer(bool enabled)
{
    m_timerEnabled = enabled;
    if (onTimerEnabled)
        onTimerEnabled(enabled);
}

void DelayClick::show()
{
    m_delaySeconds = readDelay();
    m_countdown = m_delaySeconds;
}

void DelayClick::enter(const std::string& tag)
{
    m_hoverTag = tag;
    setTimer(true);
    // The panel's current copy, not a fresh read: the file is read at the ticks.
    m_countdown = m_delaySeconds;
}

void DelayClick::leave()
{
    m_hoverTag.clear();
    setTimer(false);
    m_countdown = m_delaySeconds;
}

void DelayClick::tick()
{
    m_delaySeconds = readDelay();
    if (mayAct && !mayAct(m_hoverTag))
        return;
    if (m_countdown >= 2) {
        --m_countdown;
        return;
    }
    m_countdown = m_delaySeconds;
    if (onActivate && !m_hoverTag.empty())
        onActivate(m_hoverTag);
}

void DelayClick::writeDelay()
{
    if (onDelayChanged)
        onDelayChanged(m_delaySeconds);
    m_settings.writeInteger(ini::Keyboard, ini::DelayClick, m_delaySeconds);
}

bool DelayClick::stepDown()
{
    if (!canStepDown())
        return false;
    --m_delaySeconds;
    writeDelay();
    return true;
}

bool DelayClick::stepUp()
{
    if (!canStepUp())
        return false;
    ++m_delaySeconds;
    writeDelay();
    return true;
}

}  // namespace dwell
