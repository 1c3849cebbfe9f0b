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
    m_frames.clear();
    update();
}

void FadingLabel::setBetweenColors(int steps)
{
    steps = std::max(1, steps);
    if (steps == m_steps)
        return;
    m_steps = steps;
    m_position %= 2 * m_steps;
    m_frames.clear();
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

void FadingLabel::setFillsBackground(bool on)
{
    if (on == m_fillsBackground)
        return;
    m_fillsBackground = on;
    setAttribute(Qt::WA_OpaquePaintEvent, on);
    m_frames.clear();
    update();
}

QColor FadingLabel::backgroundColor() const
{
    const QWidget* under = parentWidget() ? parentWidget() : this;
    return under->palette().color(under->backgroundRole());
}

int FadingLabel::distance() const
{
    return m_position <= m_steps ? m_position : 2 * m_steps - m_position;
}

QColor FadingLabel::currentColor() const
{
    const QColor a = toQColor(m_from);
    const QColor b = m_toParent ? backgroundColor() : toQColor(m_to);
    const double t = double(distance()) / m_steps;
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
    // A filled label paints nothing but itself: at once, in this timer event, rather than
    // in another turn of the event loop.
    if (m_fillsBackground && isVisible())
        repaint();
    else
        update();
}

void FadingLabel::invalidate()
{
    m_laidOut = false;
    m_frames.clear();
    update();
}

void FadingLabel::resizeEvent(QResizeEvent* event)
{
    m_laidOut = false;
    m_frames.clear();
    QWidget::resizeEvent(event);
}

void FadingLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        invalidate();
    else if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        m_frames.clear();
    QWidget::changeEvent(event);
}

void FadingLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_fillsBackground) {
        paintText(p, currentColor());
        return;
    }
    // The parent's colour may have changed without telling the label: a frame is only
    // reused for the colours it was drawn with.
    const QColor background = backgroundColor();
    if (!m_frames.empty() && m_background != background)
        m_frames.clear();
    m_background = background;
    m_frames.resize(m_steps + 1);
    QPixmap& frame = m_frames[distance()];
    const qreal ratio = devicePixelRatioF();
    if (frame.isNull() || frame.devicePixelRatio() != ratio) {
        frame = QPixmap(size() * ratio);
        frame.setDevicePixelRatio(ratio);
        frame.fill(background);
        QPainter fp(&frame);
        paintText(fp, currentColor());
    }
    p.drawPixmap(0, 0, frame);
}

void FadingLabel::paintText(QPainter& p, const QColor& color)
{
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
    p.setPen(color);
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
