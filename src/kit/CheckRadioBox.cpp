#include "kit/CheckRadioBox.h"

#include "kit/Bevel.h"
#include "kit/QtColors.h"

#include <QMouseEvent>
#include <QPainter>

namespace dwell {

namespace {
constexpr int kBox = 13;
constexpr int kGap = 4;
}  // namespace

CheckRadioBox::CheckRadioBox(QWidget* parent) : HoverControl(parent) {}

void CheckRadioBox::setCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
}

void CheckRadioBox::setChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    update();
    emit toggled(m_checked);
}

void CheckRadioBox::setTextColor(TColor color)
{
    if (color == m_textColor)
        return;
    m_textColor = color;
    update();
}

QSize CheckRadioBox::sizeHint() const
{
    const QSize text = fontMetrics().size(0, m_caption);
    return {kBox + kGap + text.width() + 2, std::max(kBox, text.height()) + 2};
}

void CheckRadioBox::paintEvent(QPaintEvent*)
{
    // No background: the panel's colour shows through.
    QPainter p(this);
    const QRect box(1, (height() - kBox) / 2, kBox, kBox);
    p.fillRect(box, isDown() ? QColor(220, 220, 220) : QColor(Qt::white));
    drawBevelEdge(p, box, Bevel::Lowered);
    p.setPen(QColor(64, 64, 64));
    p.drawRect(box.adjusted(1, 1, -1, -1).adjusted(0, 0, -1, -1));
    if (m_checked) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF o = box.topLeft();
        const QPointF mark[] = {o + QPointF(3, 6.5), o + QPointF(5.5, 9.5), o + QPointF(10, 3.5)};
        p.drawPolyline(mark, 3);
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    p.setPen(isEnabled() ? toQColor(m_textColor) : QColor(Qt::gray));
    p.drawText(rect().adjusted(kBox + kGap + 1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               m_caption);
}

}  // namespace dwell
