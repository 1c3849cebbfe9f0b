#pragma once
// The pictures on the application launcher's twelve program buttons, drawn by us at run
// time: a calculator, a command prompt, a folder with a magnifier, a note pad, a pot of
// pens, a word-processor page, a spreadsheet, a browser window, a card deck, a mine, the
// four card suits and a king.

#include "launchers/OpenAppButtons.h"

#include <QPixmap>
#include <QSize>

namespace dwell {

// The picture on a 41 x 41 program button, clear of its rounded corners.
inline constexpr QSize kAppPictureSize{30, 30};

// picture drawn at size; dpr is the screen's device pixel ratio.
QPixmap drawAppPicture(openapp::AppPicture picture, QSize size = kAppPictureSize, qreal dpr = 1.0);

}  // namespace dwell
