#include "shell/RaisePacer.h"

#include <algorithm>

namespace dwell {

bool RaisePacer::mayHaveChangedStacking(std::string_view eventType, const void* event)
{
    if (eventType != "xcb_generic_event_t")
        return true;
    // The first byte of every X event is its type; the high bit marks one sent by a client,
    // such as the window manager's synthetic ConfigureNotify. The numbers are the X
    // protocol's own.
    enum : unsigned char {
        FocusIn = 9,
        FocusOut = 10,
        VisibilityNotify = 15,
        DestroyNotify = 17,
        UnmapNotify = 18,
        MapNotify = 19,
        ReparentNotify = 21,
        ConfigureNotify = 22,
        CirculateNotify = 26,
        PropertyNotify = 28,
    };
    switch (*static_cast<const unsigned char*>(event) & 0x7f) {
    case FocusIn:
    case FocusOut:
    case VisibilityNotify:
    case DestroyNotify:
    case UnmapNotify:
    case MapNotify:
    case ReparentNotify:
    case ConfigureNotify:
    case CirculateNotify:
    case PropertyNotify:
        return true;
    default:
        return false;
    }
}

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
