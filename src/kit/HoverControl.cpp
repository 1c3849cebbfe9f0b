#include "kit/HoverControl.h"

#include <QEnterEvent>
#include <QMouseEvent>

namespace dwell {

HoverControl::HoverControl(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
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

void HoverControl::enterEvent(QEnterEvent*)
{
    emit entered();
}

void HoverControl::leaveEvent(QEvent*)
{
    emit left();
}

}  // namespace dwell
