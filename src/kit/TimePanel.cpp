#include "kit/TimePanel.h"

#include "kit/Bevel.h"
#include "kit/PanelPlacement.h"

#include "kit/QtColors.h"

#include <QMouseEvent>
#include <QPainter>

namespace dwell {

TimePanel::TimePanel(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The delay or the level it shows belongs to the buttons beside it.
    markAsControl(this);
}

void TimePanel::setValue(int value)
{
    setText(QString::number(value));
}

void TimePanel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void TimePanel::setColors(TColor face, TColor text)
{
    if (face == m_face && text == m_textColor)
        return;
    m_face = face;
    m_textColor = text;
    update();
}

void TimePanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, toQColor(m_face));
    drawBevelEdge(p, r, Bevel::Lowered);
    p.setPen(toQColor(m_textColor));
    p.drawText(r, Qt::AlignCenter, m_text);
}

void TimePanel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void TimePanel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

}  // namespace dwell
