#include "kit/FadingLabel.h"

#include "kit/QtColors.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

namespace dwell {

namespace {

Rgb toRgb(const QColor& c)
{
    return {uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())};
}

}  // namespace

FadingLabel::FadingLabel(QWidget* parent) : QWidget(parent), m_timer(new QTimer(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // A coarse timer: a step early or late is invisible, and coarse timers of whole tenths
    // of a second share their wake-ups with the program's other such timers.
    m_timer->setTimerType(Qt::CoarseTimer);
    m_timer->setInterval(kStepMs);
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
    if (from == m_from && to == m_to)
        return;
    m_from = from;
    m_to = to;
    m_frames.assign(m_frames.size(), QPixmap());
    update();
}

void FadingLabel::setBetweenColors(int steps)
{
    steps = std::max(1, steps);
    if (steps == m_steps)
        return;
    m_steps = steps;
    m_position %= 2 * m_steps;
    if (!m_frames.empty())
        m_frames.assign(m_steps + 1, QPixmap());
    update();
}

void FadingLabel::setStepInterval(int ms)
{
    m_timer->setInterval(std::max(10, ms));
}

int FadingLabel::stepInterval() const
{
    return m_timer->interval();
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

void FadingLabel::setCachesFrames(bool on)
{
    if (on == m_cachesFrames)
        return;
    m_cachesFrames = on;
    forgetBackground();
    update();
}

int FadingLabel::distance() const
{
    return m_position <= m_steps ? m_position : 2 * m_steps - m_position;
}

QColor FadingLabel::colorAt(int d) const
{
    const Rgb c = fadeColor(toRgb(toQColor(m_from)), toRgb(toQColor(m_to)), d, m_steps);
    return QColor(c.r, c.g, c.b);
}

QColor FadingLabel::currentColor() const
{
    return colorAt(distance());
}

bool FadingLabel::isFading() const
{
    return m_timer->isActive();
}

void FadingLabel::step()
{
    const QColor before = currentColor();
    m_position = (m_position + 1) % (2 * m_steps);
    if (!isVisible() || currentColor() == before)
        return;
    if (!m_cachesFrames) {
        update();
        return;
    }
    captureBackground();
    // Only this label, at once, in this timer event rather than in another turn of the
    // event loop: the label is opaque, so nothing beneath it is painted again.
    repaint();
}

void FadingLabel::invalidate()
{
    m_laidOut = false;
    forgetBackground();
    update();
}

void FadingLabel::forgetBackground()
{
    m_background = QPixmap();
    m_frames.clear();
    // Until the copy is taken again the panel must paint beneath the text.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void FadingLabel::captureBackground()
{
    const qreal ratio = devicePixelRatioF();
    if (!m_background.isNull() && m_background.devicePixelRatio() == ratio)
        return;
    QWidget* under = parentWidget();
    if (!under || size().isEmpty())
        return;
    forgetBackground();
    m_background = QPixmap(size() * ratio);
    m_background.setDevicePixelRatio(ratio);
    m_background.fill(Qt::transparent);
    // The panel and its other children as they lie beneath the label, at the screen's
    // pixel ratio: the label itself paints nothing meanwhile.
    m_capturing = true;
    under->render(&m_background, QPoint(), QRegion(geometry()),
                  QWidget::DrawWindowBackground | QWidget::DrawChildren);
    m_capturing = false;
    m_frames.assign(m_steps + 1, QPixmap());
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void FadingLabel::resizeEvent(QResizeEvent* event)
{
    m_laidOut = false;
    forgetBackground();
    QWidget::resizeEvent(event);
}

void FadingLabel::moveEvent(QMoveEvent* event)
{
    forgetBackground();
    QWidget::moveEvent(event);
}

void FadingLabel::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FontChange:
        invalidate();
        break;
    case QEvent::PaletteChange:
    case QEvent::ParentChange:
        forgetBackground();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void FadingLabel::paintEvent(QPaintEvent*)
{
    if (m_capturing)
        return;
    QPainter p(this);
    if (m_background.isNull() || m_background.devicePixelRatio() != devicePixelRatioF()) {
        // No copy yet (the first paints after a show): the panel has painted beneath.
        paintText(p, currentColor());
        return;
    }
    QPixmap& frame = m_frames[distance()];
    if (frame.isNull()) {
        frame = m_background.copy();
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
