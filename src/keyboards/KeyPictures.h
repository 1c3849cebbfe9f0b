#pragma once
// The pictures on the character keys and the arrow keys, drawn by us at run time.
//
// A character key's picture is split in two: the US-English legends on the left half and
// the Thai Kedmanee legends of the same key position on the right half, the shifted
// character above the unshifted one. Drawing them (rather than shipping bitmaps) keeps them
// crisp at any device pixel ratio and lets the Thai marks be shaped by the font.

#include <QPixmap>
#include <QSize>

namespace dwell {

// The legends of one key, UTF-8. An empty enLower means the key shows its capital letter
// alone; empty Thai legends mean the key carries English legends only.
struct KeyLegends {
    const char* enUpper;
    const char* enLower;
    const char* thUpper;
    const char* thLower;
};

// Size of the picture on a 33 x 30 key: larger than the classic 19 x 19 so that two lines
// of legends on each half stay legible, with a margin that keeps clear of the rounded corners.
inline constexpr QSize kKeyPictureSize{31, 28};

// The picture of a character key; dpr is the screen's device pixel ratio.
QPixmap drawKeyPicture(const KeyLegends& legends, QSize size = kKeyPictureSize, qreal dpr = 1.0);

enum class ArrowDirection { Up, Down, Left, Right };

// A red arrow pointing its way, for the arrow keys.
QPixmap drawArrowPicture(ArrowDirection direction, QSize size, qreal dpr = 1.0);

// The numeric pad's background: a steel-blue keypad plate with a well sunk beneath the keys
// and a title strip in the panel's sky blue, into which its fading title fades.
QPixmap drawNumPadPlate(QSize size, qreal dpr = 1.0);

}  // namespace dwell
