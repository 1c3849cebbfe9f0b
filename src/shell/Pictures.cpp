#include "shell/Pictures.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace dwell::pictures {

namespace {

constexpr int kSize = 32;

// Drawn for the screen's pixel ratio (the Scale setting included): a picture drawn at
// 32 x 32 and stretched would be blurred.
QPixmap draw(qreal dpr, const std::function<void(QPainter&)>& paint)
{
    QPixmap pixmap(QSize(kSize, kSize) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return pixmap;
}

const QColor kOutline(40, 40, 48);

// A key cap seen from above: a darker rim with a lighter top.
void keyCap(QPainter& p, const QRectF& r, const QColor& face = QColor(250, 250, 250))
{
    p.setPen(QPen(kOutline, 1));
    p.setBrush(face.darker(125));
    p.drawRoundedRect(r, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawRoundedRect(r.adjusted(1.5, 1, -1.5, -2.5), 1.5, 1.5);
}

void keyboardBody(QPainter& p, const QRectF& body)
{
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(120, 124, 135));
    p.drawRoundedRect(body, 2.5, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const qreal key = (body.width() - 4) / 7.0;
    for (int row = 0; row < 3; ++row) {
        const qreal y = body.top() + 2 + row * 3.5;
        const qreal shift = row * key / 3.0;
        for (int col = 0; col < 7 - (row > 0 ? 1 : 0); ++col)
            p.drawRect(QRectF(body.left() + 2 + shift + col * key, y, key - 1, 2.5));
    }
    p.drawRect(QRectF(body.left() + body.width() * 0.28, body.top() + 2 + 3 * 3.5,
                      body.width() * 0.44, 2.5));
}

void arrowPointer(QPainter& p, QPointF tip, qreal scale)
{
    QPainterPath arrow;
    const QPointF pts[] = {{0, 0},      {0, 11},    {2.7, 8.4}, {4.6, 12.6},
                           {6.3, 11.8}, {4.5, 7.7}, {8, 7.7}};
    arrow.moveTo(tip + pts[0] * scale);
    for (int i = 1; i < 7; ++i)
        arrow.lineTo(tip + pts[i] * scale);
    arrow.closeSubpath();
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(arrow);
}

}  // namespace

QPixmap keyboard(qreal dpr)
{
    return draw(dpr, [](QPainter& p) { keyboardBody(p, QRectF(1.5, 8.5, 29, 17)); });
}

QPixmap keyCaps(qreal dpr)
{
    return draw(dpr, [](QPainter& p) {
        QFont f;
        f.setPixelSize(10);
        f.setBold(true);
        p.setFont(f);
        const struct {
            QRectF r;
            const char* text;
        } caps[] = {{{1.5, 3.5, 14, 13}, "A"},
                    {{16.5, 3.5, 14, 13}, "B"},
                    {{9, 16.5, 14, 13}, "C"}};
        for (const auto& c : caps) {
            keyCap(p, c.r);
            p.setPen(kOutline);
            p.drawText(c.r.adjusted(0, 0, 0, -2), Qt::AlignCenter, QString::fromLatin1(c.text));
        }
    });
}

QPixmap functionKeys(qreal dpr)
{
    return draw(dpr, [](QPainter& p) {
        QFont f;
        f.setPixelSize(8);
        f.setBold(true);
        p.setFont(f);
        const char* names[] = {"F1", "F2", "F3", "F4"};
        for (int i = 0; i < 4; ++i) {
            const QRectF r(1.5 + (i % 2) * 15, 3.5 + (i / 2) * 14, 14, 12);
            keyCap(p, r, QColor(255, 236, 160));
            p.setPen(kOutline);
            p.drawText(r.adjusted(0, 0, 0, -2), Qt::AlignCenter, QString::fromLatin1(names[i]));
        }
    });
}

QPixmap calculator(qreal dpr)
{
    return draw(dpr, [](QPainter& p) {
        p.setPen(QPen(kOutline, 1));
        p.setBrush(QColor(70, 80, 100));
        p.drawRoundedRect(QRectF(5.5, 1.5, 21, 29), 2.5, 2.5);
        p.setBrush(QColor(190, 225, 170));
        p.drawRect(QRectF(8.5, 4.5, 15, 6));
        p.setPen(Qt::NoPen);
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 3; ++col) {
                p.setBrush(row == 3 && col == 2 ? QColor(240, 140, 60) : QColor(235, 235, 235));
                p.drawRect(QRectF(8.5 + col * 5.3, 13 + row * 4.3, 4, 3.2));
            }
    });
}

QPixmap computer(qreal dpr)
{
    return draw(dpr, [](QPainter& p) {
        p.setPen(QPen(kOutline, 1));
        p.setBrush(QColor(210, 210, 215));
        p.drawRoundedRect(QRectF(2.5, 2.5, 27, 20), 2, 2);
        QLinearGradient screen(0, 5, 0, 20);
        screen.setColorAt(0, QColor(70, 140, 230));
        screen.setColorAt(1, QColor(20, 60, 150));
        p.setBrush(screen);
        p.drawRect(QRectF(5.5, 5.5, 21, 14));
        p.setBrush(QColor(180, 180, 185));
        p.drawRect(QRectF(13.5, 22.5, 5, 3));
        p.drawRoundedRect(QRectF(7.5, 25.5, 17, 4), 1.5, 1.5);
    });
}

QPixmap globe(qreal dpr)
{
    return draw(dpr, [](QPainter& p) {
        const QRectF ball(2.5, 2.5, 27, 27);
        QRadialGradient sea(QPointF(12, 11), 18);
        sea.setColorAt(0, QColor(120, 190, 255));
        sea.setColorAt(1, QColor(20, 80, 190));
        p.setPen(Qt::NoPen);
        p.setBrush(sea);
        p.drawEllipse(ball);
        // Two land masses, kept inside the ball.
        QPainterPath clip;
        clip.addEllipse(ball);
        p.save();
        p.setClipPath(clip);
        p.setBrush(QColor(60, 170, 70));
        QPainterPath land;
        land.moveTo(7, 8);
        land.cubicTo(12, 4, 17, 7, 15, 12);
        land.cubicTo(13, 16, 16, 19, 12, 23);
        land.cubicTo(9, 20, 5, 15, 7, 8);
        land.moveTo(19, 15);
        land.cubicTo(24, 13, 29, 17, 27, 22);
        land.cubicTo(24, 27, 20, 24, 19, 15);
        p.drawPath(land);
        p.restore();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 150), 0.8));
        p.drawEllipse(QRectF(10, 2.5, 12, 27));
        p.drawLine(QPointF(16, 2.5), QPointF(16, 29.5));
        p.drawLine(QPointF(2.5, 16), QPointF(29.5, 16));
        p.drawLine(QPointF(5, 9), QPointF(27, 9));
        p.drawLine(QPointF(5, 23), QPointF(27, 23));
        p.setPen(QPen(kOutline, 1));
        p.drawEllipse(ball);
    });
}

QPixmap mouse(qreal dpr)
{
    return draw(dpr, [](QPainter& p) {
        // The cable, then the body with two buttons.
        p.setPen(QPen(kOutline, 1.2));
        p.setBrush(Qt::NoBrush);
        QPainterPath cable;
        cable.moveTo(16, 9);
        cable.cubicTo(16, 4, 22, 5, 22, 1);
        p.drawPath(cable);
        const QRectF body(8.5, 8.5, 15, 22);
        p.setPen(QPen(kOutline, 1));
        QLinearGradient g(body.topLeft(), body.topRight());
        g.setColorAt(0, QColor(250, 250, 250));
        g.setColorAt(1, QColor(190, 190, 200));
        p.setBrush(g);
        p.drawRoundedRect(body, 7.5, 7.5);
        p.drawLine(QPointF(8.5, 17), QPointF(23.5, 17));
        p.drawLine(QPointF(16, 8.5), QPointF(16, 17));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 60, 60));
        QPainterPath left;
        left.addRoundedRect(body, 7.5, 7.5);
        p.save();
        p.setClipRect(QRectF(9, 9, 6.5, 7.5));
        p.drawPath(left);
        p.restore();
    });
}

QIcon trayIcon()
{
    return QIcon(draw(1.0, [](QPainter& p) {
        keyboardBody(p, QRectF(1.5, 4.5, 29, 17));
        arrowPointer(p, QPointF(15, 13), 1.25);
    }));
}

}  // namespace dwell::pictures
