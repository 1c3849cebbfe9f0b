#include "kit/TextPanel.h"

#include "kit/PanelPlacement.h"
#include "kit/QtColors.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>

namespace dwell {

TextPanel::TextPanel(QWidget* parent, Bevel::Style bevel) : QWidget(parent), m_bevel(bevel)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // What it shows belongs to the buttons beside it.
    markAsControl(this);
}

void TextPanel::setValue(int value)
{
    setText(QString::number(value));
}

void TextPanel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void TextPanel::setColors(TColor face, TColor text)
{
    if (face == m_face && text == m_textColor)
        return;
    m_face = face;
    m_textColor = text;
    update();
}

QString TextPanel::shownText(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            // "&&" is one "&"; a lone "&" marks the next letter and is not drawn.
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&'))
                shown += QLatin1Char('&');
            ++i;
            if (i < text.size() && text[i] != QLatin1Char('&'))
                shown += text[i];
            continue;
        }
        shown += text[i];
    }
    return shown;
}

void TextPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, toQColor(m_face));
    drawBevelEdge(p, r, m_bevel);
    p.setPen(toQColor(m_textColor));
    p.drawText(r, Qt::AlignCenter, shownText(m_text));
}

void TextPanel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void TextPanel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

}  // namespace dwell
