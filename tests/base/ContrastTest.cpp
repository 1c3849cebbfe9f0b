// The WCAG contrast rule the fading titles are held to, and the colours of a fade.

#include "base/Contrast.h"

#include <gtest/gtest.h>

namespace dwell {
namespace {

// Reference figures of the WCAG 2.x definition (sRGB to linear light, 0.2126 R + 0.7152 G
// + 0.0722 B, (L1 + 0.05) / (L2 + 0.05)).
TEST(Contrast, FollowsTheWcagDefinition)
{
    const struct {
        const char* name;
        Rgb a, b;
        double ratio;
    } rows[] = {
        // clang-format off
        {"black on white",       {0, 0, 0},       {255, 255, 255}, 21.0},
        {"a colour on itself",   {166, 202, 240}, {166, 202, 240}, 1.0},
        {"grey 777 on white",    {119, 119, 119}, {255, 255, 255}, 4.478},
        {"grey 767676 on white", {118, 118, 118}, {255, 255, 255}, 4.542},
        {"pure red on white",    {255, 0, 0},     {255, 255, 255}, 3.998},
        {"pure blue on black",   {0, 0, 255},     {0, 0, 0},       2.444},
        {"order does not count", {255, 255, 255}, {119, 119, 119}, 4.478},
        // clang-format on
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(contrastRatio(row.a, row.b), row.ratio, 0.001);
    }
    EXPECT_DOUBLE_EQ(relativeLuminance({0, 0, 0}), 0.0);
    EXPECT_DOUBLE_EQ(relativeLuminance({255, 255, 255}), 1.0);
    // Below 0.04045 (10 of 255) the curve is linear.
    EXPECT_NEAR(relativeLuminance({10, 10, 10}), 10 / 255.0 / 12.92, 1e-12);
}

TEST(Contrast, AFadeStartsAtItsFirstColourEndsAtItsSecondAndRoundsEachChannel)
{
    const Rgb navy{0, 0, 128}, blue{48, 96, 176};
    EXPECT_EQ(fadeColor(navy, blue, 0, 12), navy);
    EXPECT_EQ(fadeColor(navy, blue, 12, 12), blue);
    EXPECT_EQ(fadeColor(navy, blue, 6, 12), (Rgb{24, 48, 152}));
    // 48 * 1 / 12 = 4; 96 / 12 = 8; 128 + 48 / 12 = 132.
    EXPECT_EQ(fadeColor(navy, blue, 1, 12), (Rgb{4, 8, 132}));
    // Halves round away from the first colour, in both directions.
    EXPECT_EQ(fadeColor({0, 0, 0}, {1, 3, 5}, 1, 2), (Rgb{1, 2, 3}));
    EXPECT_EQ(fadeColor({1, 3, 5}, {0, 0, 0}, 1, 2), (Rgb{0, 1, 2}));
    // Out of range steps stay at the ends.
    EXPECT_EQ(fadeColor(navy, blue, -3, 12), navy);
    EXPECT_EQ(fadeColor(navy, blue, 40, 12), blue);
}

TEST(Contrast, FixedColoursAreTheirBgrValues)
{
    EXPECT_EQ(rgbOf(color::clSkyBlue), (Rgb{0xA6, 0xCA, 0xF0}));
    EXPECT_EQ(rgbOf(color::clNavy), (Rgb{0, 0, 0x80}));
}

}  // namespace
}  // namespace dwell
