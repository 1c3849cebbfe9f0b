#include "launchers/AppPictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace dwell {

namespace {

using openapp::AppPicture;

// Every picture is drawn on a 30 x 30 grid and scaled to the size asked for.
constexpr qreal kGrid = 30;

const QColor kOutline(40, 40, 48);
const QColor kPaper(252, 252, 248);
const QColor kRed(200, 30, 40);
const QColor kBlue(40, 90, 190);
const QColor kGreen(30, 140, 60);

void outlined(QPainter& p, const QColor& fill, qreal width = 1)
{
    p.setPen(QPen(kOutline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
}

// A sheet of paper with its top right corner folded.
void page(QPainter& p, const QRectF& r)
{
    const qreal fold = 6;
    QPainterPath sheet;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    outlined(p, kPaper);
    p.drawPath(sheet);
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(QColor(215, 215, 210));
    p.drawPath(corner);
}

QPainterPath heart(QPointF centre, qreal size)
{
    const qreal s = size / 2;
    QPainterPath path;
    path.moveTo(centre.x(), centre.y() + s);
    path.cubicTo(centre.x() - s * 1.6, centre.y() - s * 0.2, centre.x() - s * 0.6,
                 centre.y() - s * 1.3, centre.x(), centre.y() - s * 0.45);
    path.cubicTo(centre.x() + s * 0.6, centre.y() - s * 1.3, centre.x() + s * 1.6,
                 centre.y() - s * 0.2, centre.x(), centre.y() + s);
    path.closeSubpath();
    return path;
}

QPainterPath spade(QPointF centre, qreal size)
{
    const qreal s = size / 2;
    QPainterPath path;
    path.moveTo(centre.x(), centre.y() - s);
    path.cubicTo(centre.x() + s * 1.6, centre.y() + s * 0.1, centre.x() + s * 0.6,
                 centre.y() + s * 1.1, centre.x(), centre.y() + s * 0.35);
    path.cubicTo(centre.x() - s * 0.6, centre.y() + s * 1.1, centre.x() - s * 1.6,
                 centre.y() + s * 0.1, centre.x(), centre.y() - s);
    path.closeSubpath();
    QPolygonF stem;
    stem << QPointF(centre.x(), centre.y() + s * 0.3)
         << QPointF(centre.x() + s * 0.4, centre.y() + s)
         << QPointF(centre.x() - s * 0.4, centre.y() + s);
    path.addPolygon(stem);
    return path.simplified();
}

QPainterPath diamond(QPointF centre, qreal size)
{
    const qreal s = size / 2;
    QPainterPath path;
    path.moveTo(centre.x(), centre.y() - s);
    path.lineTo(centre.x() + s * 0.7, centre.y());
    path.lineTo(centre.x(), centre.y() + s);
    path.lineTo(centre.x() - s * 0.7, centre.y());
    path.closeSubpath();
    return path;
}

QPainterPath club(QPointF centre, qreal size)
{
    const qreal s = size / 2;
    const qreal r = s * 0.42;
    QPainterPath path;
    path.addEllipse(QPointF(centre.x(), centre.y() - s * 0.45), r, r);
    path.addEllipse(QPointF(centre.x() - s * 0.48, centre.y() + s * 0.12), r, r);
    path.addEllipse(QPointF(centre.x() + s * 0.48, centre.y() + s * 0.12), r, r);
    QPolygonF stem;
    stem << QPointF(centre.x(), centre.y()) << QPointF(centre.x() + s * 0.35, centre.y() + s)
         << QPointF(centre.x() - s * 0.35, centre.y() + s);
    path.addPolygon(stem);
    path.setFillRule(Qt::WindingFill);
    return path.simplified();
}

void fillShape(QPainter& p, const QPainterPath& path, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

// A playing card standing upright at r.
void card(QPainter& p, const QRectF& r)
{
    outlined(p, kPaper);
    p.drawRoundedRect(r, 2, 2);
}

void letter(QPainter& p, const QRectF& r, const QString& text, const QColor& colour, qreal px)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(int(px));
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

void calculator(QPainter& p)
{
    outlined(p, QColor(90, 96, 110));
    p.drawRoundedRect(QRectF(6, 1.5, 18, 27), 2.5, 2.5);
    outlined(p, QColor(190, 220, 180));
    p.drawRect(QRectF(8.5, 4, 13, 6));
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col) {
            p.setBrush(row == 3 && col == 2 ? QColor(230, 120, 40) : QColor(235, 235, 235));
            p.drawRoundedRect(QRectF(8.5 + col * 4.5, 12.5 + row * 3.8, 3.5, 2.8), 0.6, 0.6);
        }
}

void commandPrompt(QPainter& p)
{
    outlined(p, QColor(20, 20, 24));
    p.drawRect(QRectF(1.5, 4.5, 27, 21));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 70, 150));
    p.drawRect(QRectF(2, 5, 26, 4));
    p.setPen(QPen(QColor(220, 220, 220), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF prompt[] = {{5, 12.5}, {9, 15.5}, {5, 18.5}};
    p.drawPolyline(prompt, 3);
    p.drawLine(QPointF(11, 19), QPointF(16, 19));
}

void fileExplorer(QPainter& p)
{
    QPainterPath folder;
    folder.moveTo(1.5, 7);
    folder.lineTo(9, 7);
    folder.lineTo(11, 9.5);
    folder.lineTo(25, 9.5);
    folder.lineTo(25, 24);
    folder.lineTo(1.5, 24);
    folder.closeSubpath();
    outlined(p, QColor(240, 200, 80));
    p.drawPath(folder);
    outlined(p, QColor(250, 222, 120));
    p.drawRect(QRectF(1.5, 12, 23.5, 12));
    // The magnifier over the folder's corner.
    p.setPen(QPen(kOutline, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(23, 23), QPointF(28, 28));
    outlined(p, QColor(200, 230, 250, 220), 1.8);
    p.drawEllipse(QPointF(19.5, 19.5), 5, 5);
}

void notePad(QPainter& p)
{
    outlined(p, QColor(255, 252, 220));
    p.drawRect(QRectF(6, 4, 18, 24));
    p.setPen(QPen(QColor(120, 160, 220), 1));
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(8, 11 + i * 3.5), QPointF(22, 11 + i * 3.5));
    p.setPen(QPen(kRed, 1));
    p.drawLine(QPointF(10, 8), QPointF(10, 27));
    // The rings that bind the pad.
    p.setPen(QPen(QColor(110, 110, 120), 1.4));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 4; ++i)
        p.drawArc(QRectF(8.5 + i * 4, 1.5, 3, 5), 0, 180 * 16);
}

void penPot(QPainter& p)
{
    struct Pen {
        QPointF tip;
        QColor colour;
    };
    const Pen pens[] = {{{6, 3}, kRed}, {{15, 1.5}, kBlue}, {{24, 4}, kGreen}};
    for (const Pen& pen : pens) {
        const QPointF base(15 + (pen.tip.x() - 15) * 0.35, 17);
        p.setPen(QPen(kOutline, 4.2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(base, pen.tip);
        p.setPen(QPen(pen.colour, 2.6, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(base, pen.tip);
    }
    outlined(p, QColor(170, 110, 60));
    p.drawRoundedRect(QRectF(8, 15, 14, 13.5), 2, 2);
    p.setPen(QPen(QColor(120, 75, 40), 1));
    p.drawLine(QPointF(8.5, 18), QPointF(21.5, 18));
}

void wordDocument(QPainter& p)
{
    page(p, QRectF(5, 1.5, 20, 27));
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRect(QRectF(7.5, 5, 10, 3));
    p.setPen(QPen(QColor(110, 110, 120), 1.2));
    const qreal ends[] = {22.5, 21, 22.5, 19, 22.5, 16};
    for (int i = 0; i < 6; ++i)
        p.drawLine(QPointF(7.5, 11.5 + i * 2.8), QPointF(ends[i], 11.5 + i * 2.8));
}

void spreadsheet(QPainter& p)
{
    outlined(p, kPaper);
    p.drawRect(QRectF(2.5, 4.5, 25, 21));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 210, 160));
    p.drawRect(QRectF(3, 5, 24, 4));
    p.drawRect(QRectF(3, 5, 5, 20));
    p.setPen(QPen(kGreen, 0.9));
    for (int i = 1; i < 5; ++i)
        p.drawLine(QPointF(2.5, 4.5 + i * 4.2), QPointF(27.5, 4.5 + i * 4.2));
    for (qreal x : {8.0, 14.5, 21.0})
        p.drawLine(QPointF(x, 4.5), QPointF(x, 25.5));
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen.darker(120));
    p.drawRect(QRectF(15, 14, 5.5, 3.2));
}

void webBrowser(QPainter& p)
{
    const QPointF c(15, 15);
    const qreal r = 12.5;
    outlined(p, QColor(90, 160, 230), 1.2);
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 220), 1.1));
    p.drawEllipse(c, r * 0.45, r);
    p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
    const qreal dy = r * 0.55;
    const qreal dx = std::sqrt(r * r - dy * dy);
    p.drawLine(QPointF(c.x() - dx, c.y() - dy), QPointF(c.x() + dx, c.y() - dy));
    p.drawLine(QPointF(c.x() - dx, c.y() + dy), QPointF(c.x() + dx, c.y() + dy));
    p.setPen(QPen(kOutline, 1.2));
    p.drawEllipse(c, r, r);
}

void cardDeck(QPainter& p)
{
    // Three cards fanned out, the ace of spades in front.
    for (int i = 0; i < 2; ++i) {
        p.save();
        p.translate(15, 27);
        p.rotate(-24 + i * 12);
        outlined(p, i == 0 ? QColor(60, 90, 170) : QColor(170, 50, 60));
        p.drawRoundedRect(QRectF(-7, -24, 14, 21), 2, 2);
        p.restore();
    }
    p.save();
    p.translate(15, 27);
    p.rotate(14);
    card(p, QRectF(-7, -24, 14, 21));
    fillShape(p, spade(QPointF(0, -13.5), 8), kOutline);
    p.restore();
}

void mine(QPainter& p)
{
    const QPointF c(15, 15.5);
    p.setPen(QPen(kOutline, 2.4, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 8; ++i) {
        const qreal a = i * std::numbers::pi / 4;
        p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * 6,
                   c + QPointF(std::cos(a), std::sin(a)) * 12.5);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(25, 25, 30));
    p.drawEllipse(c, 8.5, 8.5);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawEllipse(QPointF(12, 12.5), 2.4, 2.4);
}

void cardSuits(QPainter& p)
{
    fillShape(p, heart(QPointF(8.5, 8.5), 11), kRed);
    fillShape(p, spade(QPointF(21.5, 8.5), 11), kOutline);
    fillShape(p, club(QPointF(8.5, 21.5), 11), kOutline);
    fillShape(p, diamond(QPointF(21.5, 21.5), 12), kRed);
}

void cardKing(QPainter& p)
{
    card(p, QRectF(5, 1.5, 20, 27));
    // A crown above the letter.
    QPolygonF crown;
    crown << QPointF(9, 10) << QPointF(9, 4.5) << QPointF(12, 7.5) << QPointF(15, 3.5)
          << QPointF(18, 7.5) << QPointF(21, 4.5) << QPointF(21, 10);
    outlined(p, QColor(240, 190, 40), 0.9);
    p.drawPolygon(crown);
    letter(p, QRectF(5, 10, 20, 17), QStringLiteral("K"), kRed, 15);
}

}  // namespace

QPixmap drawAppPicture(AppPicture picture, QSize size, qreal dpr)
{
    QPixmap pixmap(size * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size.width() / kGrid, size.height() / kGrid);
    switch (picture) {
    case AppPicture::Calculator:
        calculator(p);
        break;
    case AppPicture::CommandPrompt:
        commandPrompt(p);
        break;
    case AppPicture::FileExplorer:
        fileExplorer(p);
        break;
    case AppPicture::NotePad:
        notePad(p);
        break;
    case AppPicture::PenPot:
        penPot(p);
        break;
    case AppPicture::WordDocument:
        wordDocument(p);
        break;
    case AppPicture::Spreadsheet:
        spreadsheet(p);
        break;
    case AppPicture::WebBrowser:
        webBrowser(p);
        break;
    case AppPicture::CardDeck:
        cardDeck(p);
        break;
    case AppPicture::Mine:
        mine(p);
        break;
    case AppPicture::CardSuits:
        cardSuits(p);
        break;
    case AppPicture::CardKing:
        cardKing(p);
        break;
    }
    return pixmap;
}

}  // namespace dwell
