#include "kit/Bevel.h"

#include <QEvent>
#include <QPainter>

namespace dwell {

Bevel::Bevel(QWidget* parent, Style style, bool fillParent) : QWidget(parent), m_style(style)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (fillParent && parent) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
}

void Bevel::setStyle(Style style)
{
    if (style == m_style)
        return;
    m_style = style;
    update();
}

bool Bevel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return false;
}

void Bevel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    drawBevelEdge(p, rect().adjusted(0, 0, -1, -1), m_style);
}

void drawBevelEdge(QPainter& p, const QRect& r, Bevel::Style style)
{
    const QColor light(Qt::white);
    const QColor shadow(128, 128, 128);
    p.setPen(style == Bevel::Raised ? light : shadow);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(style == Bevel::Raised ? shadow : light);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace dwell
