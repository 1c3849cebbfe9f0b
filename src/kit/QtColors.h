#pragma once
// The panels' named colours and fonts, resolved for Qt.

#include "base/Colors.h"

#include <QColor>
#include <QFont>

namespace dwell {

// A fixed colour from its BGR value; a system colour from the desktop's palette.
QColor toQColor(TColor color);

// The font a panel names, as this desktop has it: "MS Sans Serif" becomes the desktop's
// sans-serif, a Thai face ("AngsanaUPC", ...) a Thai font. height < 0 is a pixel size
// (-11 is the panels' usual 8 points), height > 0 a cell height in pixels.
QFont panelFont(const char* family = "MS Sans Serif", int height = -11, bool bold = false);

}  // namespace dwell
