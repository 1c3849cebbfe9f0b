#include "kit/FadingLabel.h"

#include "kit/QtColors.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

namespace dwell {

FadingLabel::FadingLabel(QWidget* parent) : QWidget(parent), m_timer(new QTimer(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // A coarse timer: a step early or late is invisible, and coarse timers of whole tenths
    // of a second share their wake-ups with the program's other such timers.
    m_timer->setTimerType(Qt::CoarseTimer);
    m_timer->setInterval(200);
    connect(m_timer, &QTimer::timeout, this, &FadingLabel::step);
}

void FadingLabel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    invalidate();
}

void FadingLabel::setColors(TColor from, TColor to)
{
    m_from = from;
    m_to = to;
    m_toParent = false;
    update();
}

void FadingLabel::setBetweenColors(int steps)
{
    steps = std::max(1, steps);
    if (steps == m_steps)
        return;
    m_steps = steps;
    m_position %= 2 * m_steps;
    update();
}

void FadingLabel::setStepInterval(int ms)
{
    m_timer->setInterval(std::max(10, ms));
}

void FadingLabel::setAlignment(Qt::Alignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    invalidate();
}

void FadingLabel::setWordWrap(bool on)
{
    if (on == m_wordWrap)
        return;
    m_wordWrap = on;
    invalidate();
}

QColor FadingLabel::currentColor() const
{
    const QColor a = toQColor(m_from);
    QColor b = toQColor(m_to);
    if (m_toParent && parentWidget())
        b = parentWidget()->palette().color(parentWidget()->backgroundRole());
    const int distance = m_position <= m_steps ? m_position : 2 * m_steps - m_position;
    const double t = double(distance) / m_steps;
    auto mix = [t](int x, int y) { return int(x + (y - x) * t + 0.5); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

bool FadingLabel::isFading() const
{
    return m_timer->isActive();
}

void FadingLabel::step()
{
    m_position = (m_position + 1) % (2 * m_steps);
    update();
}

void FadingLabel::invalidate()
{
    m_laidOut = false;
    update();
}

void FadingLabel::resizeEvent(QResizeEvent* event)
{
    m_laidOut = false;
    QWidget::resizeEvent(event);
}

void FadingLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        invalidate();
    QWidget::changeEvent(event);
}

void FadingLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    if (!m_laidOut) {
        QTextOption option(m_alignment & Qt::AlignHorizontal_Mask);
        option.setWrapMode(m_wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
        // A static text knows no "\n": a line separator is its forced break.
        QString text = m_text;
        text.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
        m_layout.setText(text);
        m_layout.setTextFormat(Qt::PlainText);
        m_layout.setTextOption(option);
        m_layout.setTextWidth(m_wordWrap || !(m_alignment & Qt::AlignLeft) ? width() : -1);
        m_layout.prepare(QTransform(), font());
        m_laidOut = true;
    }
    const QSizeF size = m_layout.size();
    qreal top = 0;
    if (m_alignment & Qt::AlignVCenter)
        top = (height() - size.height()) / 2;
    else if (m_alignment & Qt::AlignBottom)
        top = height() - size.height();
    p.setPen(currentColor());
    p.drawStaticText(QPointF(0, top), m_layout);
}

void FadingLabel::showEvent(QShowEvent* event)
{
    m_timer->start();
    QWidget::showEvent(event);
}

void FadingLabel::hideEvent(QHideEvent* event)
{
    m_timer->stop();
    QWidget::hideEvent(event);
}

}  // namespace dwell
