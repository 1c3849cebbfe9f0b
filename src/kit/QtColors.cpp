#include "kit/QtColors.h"

#include <QGuiApplication>
#include <QPalette>

#include <cstring>

namespace dwell {

QColor toQColor(TColor c)
{
    if (!color::isSystem(c))
        return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    const QPalette palette = QGuiApplication::palette();
    switch (c) {
    case color::clInfoBk:
        return palette.color(QPalette::Active, QPalette::ToolTipBase);
    case color::clBtnFace:
        return palette.color(QPalette::Active, QPalette::Button);
    case color::clHighlight:
        return palette.color(QPalette::Active, QPalette::Highlight);
    case color::clBackground:
        // The desktop's own colour is not in a widget palette: the classic desktop teal.
        return QColor(0, 128, 128);
    case color::clActiveCaption:
        // The classic active title bar.
        return QColor(0, 84, 227);
    case color::clGradientActiveCaption:
        return QColor(185, 209, 234);
    default:
        return palette.color(QPalette::Active, QPalette::Window);
    }
}

QFont panelFont(const char* family, int height, bool bold)
{
    QFont font;
    const bool thai = family
                      && (std::strstr(family, "Angsana") || std::strstr(family, "Cordia")
                          || std::strstr(family, "Browallia") || std::strstr(family, "Thai"));
    if (thai) {
        font.setFamilies({QStringLiteral("Kinnari"), QStringLiteral("Norasi"),
                          QStringLiteral("Garuda"), QStringLiteral("Loma")});
        font.setStyleHint(QFont::Serif);
    } else {
        // "Sans Serif" is fontconfig's alias for the desktop's sans-serif face.
        font.setFamilies({QStringLiteral("Sans Serif"), QStringLiteral("DejaVu Sans")});
        font.setStyleHint(QFont::SansSerif);
    }
    // A negative height is the character height in pixels; a positive one the cell height,
    // of which the character takes roughly four fifths.
    const int pixels = height < 0 ? -height : (height > 0 ? height * 4 / 5 : 11);
    font.setPixelSize(pixels > 0 ? pixels : 11);
    font.setBold(bold);
    return font;
}

}  // namespace dwell
