#include "KeyPictures.h"

#include <QFont>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QString>

#include <cmath>
#include <utility>

namespace dwell {

namespace {

// A Thai vowel or tone mark that sits above or below a consonant and has no width of its
// own. Shown alone, it is drawn a little larger so that its small shape still reads.
bool isThaiCombiningMark(const QString& text)
{
    if (text.size() != 1)
        return false;
    const char16_t c = text.at(0).unicode();
    return c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E);
}

// The first installed family of the list, else the generic fallback.
QString firstFamily(std::initializer_list<const char*> families, const char* fallback)
{
    const QStringList installed = QFontDatabase::families();
    for (const char* family : families)
        if (installed.contains(QString::fromLatin1(family)))
            return QString::fromLatin1(family);
    return QString::fromLatin1(fallback);
}

QFont latinFont(int pixelSize)
{
    static const QString family = firstFamily({"DejaVu Sans", "Liberation Sans"}, "sans-serif");
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QFont thaiFont(int pixelSize)
{
    // Loma is a plain, open sans face whose loops stay apart at small sizes.
    static const QString family =
        firstFamily({"Loma", "Waree", "Garuda", "Tlwg Typo"}, "sans-serif");
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// The ink of text as shaped in font (marks placed on their base), relative to the start
// of its baseline.
QRectF inkOf(const QString& text, const QFont& font)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path.boundingRect();
}

// Draws text with its ink centred in cell, shrinking the font until the ink fits. Centring
// the ink rather than the line box keeps every legend clear of the key's rounded rim, and
// lets a lone Thai mark (whose ink floats far above or below its baseline) sit in the
// middle of its place.
void drawLegend(QPainter& painter, const QString& text, QFont font, const QRectF& cell,
                qreal dpr)
{
    if (text.isEmpty())
        return;
    QRectF ink = inkOf(text, font);
    while ((ink.width() > cell.width() || ink.height() > cell.height()) && font.pixelSize() > 6) {
        font.setPixelSize(font.pixelSize() - 1);
        ink = inkOf(text, font);
    }
    // Whole device pixels keep the hinted glyphs sharp.
    const auto snap = [dpr](qreal v) { return std::round(v * dpr) / dpr; };
    const QPointF origin(snap(cell.center().x() - ink.center().x()),
                         snap(cell.center().y() - ink.center().y()));
    painter.setFont(font);
    painter.drawText(origin, text);
}

const QColor kLegendColor(0, 0, 0);
const QColor kThaiColor(0, 0, 150);
const QColor kDividerColor(150, 150, 150);

}  // namespace

QPixmap drawKeyPicture(const KeyLegends& legends, QSize size, qreal dpr)
{
    QPixmap pixmap(size * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);

    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::Antialiasing);

    const auto has = [](const char* s) { return s != nullptr && *s != '\0'; };
    const bool thai = has(legends.thUpper) || has(legends.thLower);
    const qreal w = size.width();
    const qreal h = size.height();
    // Two rows of places, inset from the rim; the English half is the left one.
    const qreal inset = 1.5;
    const qreal mid = h / 2;
    const qreal half = thai ? std::round(w / 2) : w;
    const QRectF enTop(inset, inset, half - 2 * inset, mid - inset);
    const QRectF enBottom(inset, mid, half - 2 * inset, mid - inset);
    const QRectF enWhole(inset, inset, half - 2 * inset, h - 2 * inset);

    const int latinPixels = int(std::lround(h * 0.43));
    painter.setPen(kLegendColor);
    if (!has(legends.enLower)) {
        drawLegend(painter, QString::fromUtf8(legends.enUpper), latinFont(int(h * 0.55)), enWhole, dpr);
    } else {
        // A key with English legends only has the whole width for them.
        const int pixels = thai ? latinPixels : int(std::lround(h * 0.5));
        drawLegend(painter, QString::fromUtf8(legends.enUpper), latinFont(pixels), enTop, dpr);
        drawLegend(painter, QString::fromUtf8(legends.enLower), latinFont(pixels), enBottom, dpr);
    }
    if (!thai)
        return pixmap;

    painter.setPen(kDividerColor);
    painter.drawLine(QPointF(half, 4), QPointF(half, h - 4));

    const QRectF thTop(half + inset, inset, w - half - 2 * inset, mid - inset);
    const QRectF thBottom(half + inset, mid, w - half - 2 * inset, mid - inset);
    const int thaiPixels = int(std::lround(h * 0.6));
    painter.setPen(kThaiColor);
    for (const auto& [utf8, cell] : {std::pair{legends.thUpper, thTop}, std::pair{legends.thLower, thBottom}}) {
        QString text = QString::fromUtf8(utf8);
        int pixels = thaiPixels;
        if (isThaiCombiningMark(text)) {
            // A mark needs a base to be shaped at all; a no-break space gives it one that
            // leaves no ink of its own.
            text.prepend(QChar(0x00A0));
            pixels = int(thaiPixels * 1.3);
        }
        drawLegend(painter, text, thaiFont(pixels), cell, dpr);
    }
    return pixmap;
}

QPixmap drawArrowPicture(ArrowDirection direction, QSize size, qreal dpr)
{
    QPixmap pixmap(size * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);

    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);

    // An arrow pointing up in a unit box; turned for the other directions.
    const QPolygonF up{{0.50, 0.10}, {0.88, 0.52}, {0.64, 0.52}, {0.64, 0.90},
                       {0.36, 0.90}, {0.36, 0.52}, {0.12, 0.52}};
    const qreal side = std::min(size.width(), size.height());
    int degrees = 0;
    switch (direction) {
    case ArrowDirection::Up: degrees = 0; break;
    case ArrowDirection::Right: degrees = 90; break;
    case ArrowDirection::Down: degrees = 180; break;
    case ArrowDirection::Left: degrees = 270; break;
    }
    painter.translate(size.width() / 2.0, size.height() / 2.0);
    painter.rotate(degrees);
    painter.scale(side, side);
    painter.translate(-0.5, -0.5);
    painter.setPen(QPen(QColor(128, 0, 0), 0.04));
    painter.setBrush(QColor(230, 0, 0));
    painter.drawPolygon(up);
    return pixmap;
}

namespace {

// A sunk edge around r: shadow above and left, light below and right.
void drawSunkRim(QPainter& painter, const QRectF& r, qreal radius)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(60, 78, 98, 200), 1.0));
    painter.drawRoundedRect(r.translated(-0.5, -0.5), radius, radius);
    painter.setPen(QPen(QColor(255, 255, 255, 170), 1.0));
    painter.drawRoundedRect(r.translated(0.5, 0.5), radius, radius);
}

}  // namespace

QPixmap drawNumPadPlate(QSize size, qreal dpr)
{
    QPixmap pixmap(size * dpr);
    pixmap.setDevicePixelRatio(dpr);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();

    // The plate: steel blue, lighter towards the top, with a fine brushed grain.
    QLinearGradient plate(0, 0, 0, h);
    plate.setColorAt(0, QColor(206, 222, 238));
    plate.setColorAt(1, QColor(146, 170, 198));
    painter.fillRect(QRectF(0, 0, w, h), plate);
    painter.setPen(QPen(QColor(255, 255, 255, 28), 1.0));
    for (int y = 1; y < h; y += 3)
        painter.drawLine(QPointF(0, y + 0.5), QPointF(w, y + 0.5));

    // The title strip keeps the panel's own sky blue: the fading title fades into it, and
    // rolled up the panel shows nothing else.
    const qreal strip = 23;
    painter.fillRect(QRectF(0, 0, w, strip), QColor(166, 202, 240));
    painter.setPen(QPen(QColor(110, 138, 170), 1.0));
    painter.drawLine(QPointF(0, strip - 0.5), QPointF(w, strip - 0.5));
    painter.setPen(QPen(QColor(255, 255, 255, 200), 1.0));
    painter.drawLine(QPointF(0, strip + 0.5), QPointF(w, strip + 0.5));

    // The well the keys sit in, sunk into the plate; the keys cover x 7 to 136, y 32 to 145.
    const QRectF well(3.5, 27.5, w - 7, 123);
    QLinearGradient wellFill(0, well.top(), 0, well.bottom());
    wellFill.setColorAt(0, QColor(58, 82, 110));
    wellFill.setColorAt(1, QColor(88, 114, 144));
    painter.setPen(Qt::NoPen);
    painter.setBrush(wellFill);
    painter.drawRoundedRect(well, 7, 7);
    drawSunkRim(painter, well, 7);

    // Light insets behind the stepper with its label, and behind the mode box: their
    // blue and black texts read on a pale ground.
    for (const QRectF& inset : {QRectF(7.5, 156.5, w - 12, 25), QRectF(15.5, 188.5, w - 20, 23)}) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(226, 236, 246));
        painter.drawRoundedRect(inset, 4, 4);
        drawSunkRim(painter, inset, 4);
    }

    // Four screw heads in the gaps above and below the mode box.
    for (const QPointF& centre :
         {QPointF(6, 185), QPointF(w - 6, 185), QPointF(6, 214.5), QPointF(w - 6, 214.5)}) {
        QRadialGradient head(centre - QPointF(0.8, 0.8), 2.6);
        head.setColorAt(0, QColor(245, 248, 252));
        head.setColorAt(1, QColor(120, 136, 156));
        painter.setPen(QPen(QColor(80, 96, 116), 0.6));
        painter.setBrush(head);
        painter.drawEllipse(centre, 2.2, 2.2);
        painter.setPen(QPen(QColor(70, 84, 100), 0.7));
        painter.drawLine(centre + QPointF(-1.3, 1.3), centre + QPointF(1.3, -1.3));
    }
    return pixmap;
}

}  // namespace dwell
