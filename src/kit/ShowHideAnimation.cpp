#include "kit/ShowHideAnimation.h"

#include <QEvent>
#include <QPropertyAnimation>
#include <QWidget>

namespace dwell {

ShowHideAnimation::ShowHideAnimation(QWidget* window, int durationMs)
    : QObject(window), m_window(window), m_duration(durationMs)
{
    window->installEventFilter(this);
}

bool ShowHideAnimation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Show && m_duration > 0
        && !event->spontaneous()) {
        auto* fade = new QPropertyAnimation(m_window, "windowOpacity", this);
        fade->setDuration(m_duration);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
    return false;
}

}  // namespace dwell
