#include "kit/HoverControl.h"

#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>

#include <chrono>
#include <optional>

namespace dwell {

namespace {

using Clock = std::chrono::steady_clock;

// An enter this soon after a panel appeared, moved or changed size, at the very spot where
// the pointer stood then, came from the panel, not from the pointer.
constexpr auto kStillEnterWindow = std::chrono::milliseconds(1000);

struct StillPointer {
    QPoint at;
    Clock::time_point when;
};
std::optional<StillPointer> g_still;

}  // namespace

void HoverControl::notePointerStill()
{
    notePointerStill(QCursor::pos());
}

void HoverControl::notePointerStill(QPoint global)
{
    g_still = StillPointer{global, Clock::now()};
}

HoverControl::HoverControl(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Motion without a button held is what tells a user's move from a window shown under
    // a still pointer.
    setMouseTracking(true);
}

void HoverControl::setDown(bool down)
{
    if (down == m_down)
        return;
    m_down = down;
    update();
}

void HoverControl::mousePressEvent(QMouseEvent* event)
{
    // Every press is the control's own: it never reaches the panel's drag.
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    setDown(true);
    emit pressed();
}

void HoverControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a quick pair arrives as a double click; it is a click all the same.
    mousePressEvent(event);
}

void HoverControl::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_down)
        return;
    setDown(false);
    if (!rect().contains(event->position().toPoint()))
        return;
    onClick();
    emit clicked();
}

void HoverControl::arrive()
{
    if (!m_inside || m_entered)
        return;
    m_entered = true;
    emit entered();
}

void HoverControl::mouseMoveEvent(QMouseEvent* event)
{
    // Not accepted: a drag that started on the panel goes on over its controls.
    event->ignore();
    arrive();
}

void HoverControl::enterEvent(QEnterEvent* event)
{
    m_inside = true;
    const bool stillPointer = g_still && g_still->at == event->globalPosition().toPoint()
                              && Clock::now() - g_still->when < kStillEnterWindow;
    // (Qt drops a motion to the spot where it last saw the pointer, so an enter from
    // elsewhere may come with no motion after it.)
    if (!stillPointer)
        arrive();
}

void HoverControl::leaveEvent(QEvent*)
{
    // Reported even when the pointer never moved while inside (Qt may not even have sent
    // the enter, as after a modal window): leaving is what lets a control act again once
    // the pointer comes back.
    m_inside = m_entered = false;
    emit left();
}

}  // namespace dwell
