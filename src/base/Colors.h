#pragma once
// The panels' named colours, as plain values the logic can pass around without Qt.
//
// A fixed colour is its BGR value ($00BBGGRR), as the panels name them. A system colour
// (the user's tool-tip background, button face, ...) has the top byte 0x80 and an index;
// the control kit resolves it from the desktop's palette (toQColor in QtColors.h).

#include <cstdint>

namespace dwell {

using TColor = uint32_t;

namespace color {
// Fixed colours (BGR).
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clSilver = 0xC0C0C0;
// System colours.
inline constexpr TColor clBackground = 0x80000001;
inline constexpr TColor clActiveCaption = 0x80000002;
inline constexpr TColor clHighlight = 0x8000000D;
inline constexpr TColor clBtnFace = 0x8000000F;
inline constexpr TColor clInfoBk = 0x80000018;
inline constexpr TColor clGradientActiveCaption = 0x8000001B;

inline constexpr bool isSystem(TColor c)
{
    return (c & 0xFF000000u) == 0x80000000u;
}
}  // namespace color

// Anything whose face colour the logic sets: a shape button, a recorded fake in tests.
class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    virtual void setColor(TColor color) = 0;
    virtual TColor color() const = 0;
};

}  // namespace dwell
