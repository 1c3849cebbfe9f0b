#include "base/Contrast.h"

#include <algorithm>
#include <cmath>

namespace dwell {

namespace {

// An sRGB channel, 0..255, as linear light.
double linear(uint8_t channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

uint8_t mix(uint8_t a, uint8_t b, int step, int steps)
{
    // Integer arithmetic, rounding half away from a: the same colour on every machine.
    const int delta = (int(b) - int(a)) * step;
    const int rounded = delta >= 0 ? (delta + steps / 2) / steps : -((-delta + steps / 2) / steps);
    return uint8_t(int(a) + rounded);
}

}  // namespace

double relativeLuminance(Rgb c)
{
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrastRatio(Rgb a, Rgb b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb fadeColor(Rgb from, Rgb to, int step, int steps)
{
    if (steps <= 0)
        return from;
    step = std::clamp(step, 0, steps);
    return {mix(from.r, to.r, step, steps), mix(from.g, to.g, step, steps),
            mix(from.b, to.b, step, steps)};
}

}  // namespace dwell
