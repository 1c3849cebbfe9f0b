#include "clickdeck/MouseControls.h"

#include "clickdeck/KmouseLayout.h"
#include "kit/Bevel.h"
#include "kit/QtColors.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace dwell {

namespace {
// Below this a caption is no longer readable; it is drawn cut instead.
constexpr int kSmallestPixelSize = 8;
}  // namespace

// --- MouseButton --------------------------------------------------------------------------

MouseButton::MouseButton(QWidget* parent) : ShapeButton(parent) {}

void MouseButton::setLatched(bool latched)
{
    if (latched == m_latched)
        return;
    m_latched = latched;
    fitCaption(m_pixelSize);
}

void MouseButton::fitCaption(int pixelSize)
{
    m_pixelSize = pixelSize;
    // The area ShapeButton draws the caption in. The desktop's sans-serif is often wider
    // than the face the panel was laid out for: a caption such as "Drag&Drop" would be cut.
    const QRect area = rect().adjusted(3, 2, -3, -2);
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    QFont f = font();
    f.setBold(m_latched);
    for (int size = pixelSize; size >= kSmallestPixelSize; --size) {
        f.setPixelSize(size);
        const QRect needed = QFontMetrics(f).boundingRect(area, flags, caption());
        if (needed.width() <= area.width() && needed.height() <= area.height())
            break;
    }
    setFont(f);  // repaints when it changed
}

void MouseButton::mousePressEvent(QMouseEvent* event)
{
    // Every button of the mouse turns the face red; only the left one goes on to a click.
    emit anyButtonPressed();
    ShapeButton::mousePressEvent(event);
}

void MouseButton::paintEvent(QPaintEvent* event)
{
    ShapeButton::paintEvent(event);
    if (!m_latched)
        return;
    QPainter p(this);
    drawBevelEdge(p, rect().adjusted(0, 0, -1, -1), Bevel::Lowered);
    drawBevelEdge(p, rect().adjusted(1, 1, -2, -2), Bevel::Lowered);
}

// --- ButtonGroup --------------------------------------------------------------------------

ButtonGroup::ButtonGroup(QWidget* parent) : QWidget(parent) {}

void ButtonGroup::addButton(MouseButton* button)
{
    button->setParent(this);
    m_buttons.push_back(button);
}

void ButtonGroup::press(MouseButton* button)
{
    for (MouseButton* b : m_buttons)
        b->setLatched(b == button);
}

void ButtonGroup::setColor(TColor color)
{
    if (m_filled && color == m_color)
        return;
    m_filled = true;
    m_color = color;
    update();
}

void ButtonGroup::paintEvent(QPaintEvent*)
{
    if (!m_filled)
        return;
    QPainter p(this);
    p.fillRect(rect(), toQColor(m_color));
}

void ButtonGroup::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void ButtonGroup::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

// --- ShadowLabel --------------------------------------------------------------------------

ShadowLabel::ShadowLabel(const QString& text, QWidget* parent)
    : QWidget(parent), m_text(text), m_textColor(Qt::white), m_shadowColor(0, 0, 128)
{
    // Part of the picture: a press on it is a press on the panel's empty spot.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShadowLabel::setColors(const QColor& text, const QColor& shadow)
{
    m_textColor = text;
    m_shadowColor = shadow;
    update();
}

void ShadowLabel::setShadowOffset(QPoint offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    update();
}

void ShadowLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect area = rect().adjusted(0, 0, -m_offset.x(), -m_offset.y());
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip;
    p.setPen(m_shadowColor);
    p.drawText(area.translated(m_offset), flags, m_text);
    p.setPen(m_textColor);
    p.drawText(area, flags, m_text);
}

// --- The picture --------------------------------------------------------------------------

namespace mousepicture {

QImage draw(qreal dpr)
{
    QImage image(QSize(kmouse::kClientWidth, kmouse::kClientHeight) * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF oval(kmouse::kOval.x, kmouse::kOval.y, kmouse::kOval.width, kmouse::kOval.height);
    // No pixel inside may come out pure white, or the window would have a hole there: the
    // gradient ends just short of white.
    QLinearGradient g(oval.topLeft(), oval.bottomLeft());
    g.setColorAt(0.0, QColor(24, 72, 184));
    g.setColorAt(0.55, QColor(110, 160, 232));
    g.setColorAt(1.0, QColor(236, 244, 254));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(oval);
    // The thin light rim, just inside the edge.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(206, 226, 252), 1.5));
    p.drawEllipse(oval.adjusted(1.5, 1.5, -1.5, -1.5));
    p.end();
    return image;
}

QRegion region(const QImage& picture)
{
    // Row by row, each run of pixels that are not pure white.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb white = qRgb(255, 255, 255);
    QRegion region;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        int x = 0;
        while (x < rgb.width()) {
            while (x < rgb.width() && line[x] == white)
                ++x;
            const int start = x;
            while (x < rgb.width() && line[x] != white)
                ++x;
            if (x > start)
                region += QRect(start, y, x - start, 1);
        }
    }
    return region;
}

}  // namespace mousepicture

}  // namespace dwell
