#include "shell/RaisePacer.h"

#include <algorithm>

namespace dwell {

bool RaisePacer::windowSystemEvent(int64_t nowMs)
{
    if (nowMs > m_lastRaiseMs + kEchoMs)
        m_news = true;
    return m_news;
}

bool RaisePacer::tick(const void* target, int64_t nowMs)
{
    if (target == m_lastTarget && !m_news && nowMs - m_lastRaiseMs < kForcedRaiseMs)
        return false;
    m_lastTarget = target;
    m_lastRaiseMs = nowMs;
    m_news = false;
    return true;
}

int64_t RaisePacer::nextTickInMs(int64_t nowMs) const
{
    if (m_news)
        return kTickMs;
    return std::clamp(m_lastRaiseMs + kForcedRaiseMs - nowMs, kTickMs, kForcedRaiseMs);
}

}  // namespace dwell
