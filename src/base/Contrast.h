#pragma once
// How well one colour reads on another: the relative luminance and the contrast ratio of
// the Web Content Accessibility Guidelines (WCAG 2.x), and the colours a fade passes
// through. Plain values, no Qt, so that the fading titles' colours can be checked against
// their panels without a display.

#include "base/Colors.h"

#include <cstdint>

namespace dwell {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

// A fixed colour (its BGR value, as the panels name them). A system colour has no fixed
// value: the control kit resolves it from the desktop's palette.
constexpr Rgb rgbOf(TColor fixed)
{
    return {uint8_t(fixed & 0xFF), uint8_t((fixed >> 8) & 0xFF), uint8_t((fixed >> 16) & 0xFF)};
}

// 0 for black, 1 for white.
double relativeLuminance(Rgb c);
// (the lighter's luminance + 0.05) / (the darker's + 0.05): 1 for two equal colours, 21
// for black on white.
double contrastRatio(Rgb a, Rgb b);

// What WCAG asks of text: 4.5:1 for ordinary text, 3:1 at the least (large text, and the
// faintest moment of a fading title here).
namespace readable {
inline constexpr double kText = 4.5;
inline constexpr double kLeast = 3.0;
}  // namespace readable

// A fade of a text colour: from `from` out to `to` in betweenColors steps, and back.
struct Fade {
    TColor from;
    TColor to;
    int betweenColors;
};

// The colour step steps of steps away from `from` towards `to` (0: from, steps: to), each
// channel rounded to the nearest value.
Rgb fadeColor(Rgb from, Rgb to, int step, int steps);

}  // namespace dwell
