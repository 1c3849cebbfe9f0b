#include "kit/ShapeButton.h"

#include "kit/QtColors.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace dwell {

namespace {
constexpr int kGlyphGap = 2;
}

ShapeButton::ShapeButton(QWidget* parent) : HoverControl(parent) {}

void ShapeButton::setShape(Shape shape)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    update();
}

void ShapeButton::setShadeStyle(ShadeStyle style)
{
    if (style == m_shadeStyle)
        return;
    m_shadeStyle = style;
    update();
}

void ShapeButton::setRoundRectBias(int bias)
{
    if (bias == m_bias)
        return;
    m_bias = bias;
    update();
}

void ShapeButton::setColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void ShapeButton::setDitherColor(TColor color)
{
    if (color == m_ditherColor)
        return;
    m_ditherColor = color;
    update();
}

void ShapeButton::setTextColor(TColor color)
{
    if (color == m_textColor)
        return;
    m_textColor = color;
    update();
}

void ShapeButton::setCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
}

void ShapeButton::setGlyph(const QPixmap& glyph)
{
    if (glyph.cacheKey() == m_glyph.cacheKey())
        return;
    m_glyph = glyph;
    update();
}

void ShapeButton::setWordWrap(bool on)
{
    if (on == m_wordWrap)
        return;
    m_wordWrap = on;
    update();
}

QSize ShapeButton::sizeHint() const
{
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, m_caption);
    int w = text.width() + 16;
    int h = text.height() + 10;
    if (!m_glyph.isNull()) {
        w = std::max(w, int(m_glyph.deviceIndependentSize().width()) + 16);
        h += int(m_glyph.deviceIndependentSize().height()) + kGlyphGap;
    }
    return {w, h};
}

QPainterPath ShapeButton::facePath(const QRectF& r) const
{
    QPainterPath path;
    switch (m_shape) {
    case RoundRect: {
        // The bias is the diameter of the corner ellipse; keep it inside small buttons.
        const qreal radius = std::min<qreal>(m_bias / 2.0, std::min(r.width(), r.height()) / 2.0);
        path.addRoundedRect(r, radius, radius);
        break;
    }
    case Ellipse:
        path.addEllipse(r);
        break;
    case Rectangle:
        path.addRect(r);
        break;
    }
    return path;
}

void ShapeButton::setDwellProgress(qreal fraction)
{
    fraction = std::clamp<qreal>(fraction, 0, 1);
    if (fraction == m_progress)
        return;
    m_progress = fraction;
    update();
}

void ShapeButton::showEntered(Hover hover)
{
    if (hover == Hover::Yellow)
        setColor(color::clYellow);
    else if (hover == Hover::Aqua)
        setColor(color::clAqua);
}

void ShapeButton::showLeft(Hover hover, TColor resting)
{
    if (hover != Hover::KeepColor)
        setColor(resting);
    setDwellProgress(0);
}

void ShapeButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, m_shape != Rectangle);

    const QColor face = toQColor(m_color);
    const QColor dither = toQColor(m_ditherColor);
    const QColor dark = face.darker(isDown() ? 120 : 170);
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);

    if (m_shadeStyle == Raised) {
        // A shadow one pixel down and right, the face above it, light on its top-left rim.
        const QRectF body = outer.adjusted(0, 0, -1, -1);
        p.setPen(Qt::NoPen);
        p.setBrush(dark);
        p.drawPath(facePath(body.translated(1, 1)));
        QLinearGradient g(body.topLeft(), body.bottomLeft());
        g.setColorAt(0, isDown() ? face.darker(108) : face.lighter(112));
        g.setColorAt(1, isDown() ? face.lighter(105) : face.darker(108));
        p.setBrush(g);
        p.drawPath(facePath(body));
        p.save();
        QPainterPath topLeft;
        topLeft.moveTo(body.topLeft());
        topLeft.lineTo(body.topRight());
        topLeft.lineTo(body.bottomLeft());
        topLeft.closeSubpath();
        p.setClipPath(topLeft);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(isDown() ? dark : dither, 1));
        p.drawPath(facePath(body.adjusted(0.5, 0.5, -0.5, -0.5)));
        p.restore();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(face.darker(150), 1));
        p.drawPath(facePath(body));
    } else {
        // The face, then a gloss of the dither colour over its upper part.
        p.setPen(QPen(dark, 1));
        p.setBrush(face);
        const QPainterPath path = facePath(outer);
        p.drawPath(path);
        QRectF gloss = outer.adjusted(2, 2, -2, -outer.height() * 0.45);
        if (gloss.height() > 2 && gloss.width() > 2) {
            QColor top = dither;
            top.setAlpha(isDown() ? 60 : 170);
            QColor bottom = dither;
            bottom.setAlpha(isDown() ? 0 : 25);
            QLinearGradient g(gloss.topLeft(), gloss.bottomLeft());
            g.setColorAt(0, top);
            g.setColorAt(1, bottom);
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.save();
            p.setClipPath(path);
            p.drawPath(facePath(gloss));
            p.restore();
        }
    }

    if (m_progress > 0) {
        // The rest's progress: a dark bar along the bottom, inside the face.
        constexpr int kBar = 3;
        const QRectF bar(2, height() - kBar - 2, (width() - 4) * m_progress, kBar);
        p.save();
        p.setClipPath(facePath(outer));
        p.fillRect(bar, toQColor(color::clNavy));
        p.restore();
    }

    // Picture above the caption, the two centred together.
    QRect area = rect().adjusted(3, 2, -3, -2);
    if (isDown())
        area.translate(1, 1);
    const int flags = Qt::AlignHCenter | Qt::AlignVCenter | (m_wordWrap ? Qt::TextWordWrap : 0);
    QSize textSize;
    if (!m_caption.isEmpty())
        textSize = fontMetrics().boundingRect(area, flags, m_caption).size();
    if (!m_glyph.isNull()) {
        const QSize gs = m_glyph.deviceIndependentSize().toSize();
        const int gap = m_caption.isEmpty() ? 0 : kGlyphGap;
        const int total = gs.height() + gap + textSize.height();
        const int top = area.top() + (area.height() - total) / 2;
        p.drawPixmap(area.left() + (area.width() - gs.width()) / 2, top, m_glyph);
        area = QRect(area.left(), top + gs.height() + gap, area.width(), textSize.height());
    }
    if (!m_caption.isEmpty()) {
        p.setPen(isEnabled() ? toQColor(m_textColor) : QColor(Qt::gray));
        p.drawText(area, flags, m_caption);
    }
}

void ShapeButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::EnabledChange)
        update();
    HoverControl::changeEvent(event);
}

}  // namespace dwell
