// The fading titles can be read at every step of their fade: at least 3:1 against what lies
// beneath them at the faintest step and 4.5:1 at the strongest (WCAG). Here the titles' ink
// is held against the panels' own colours and pictures, with no display; the gui test
// (TitlesTest.cpp) holds the real panels' labels against the pixels beneath their text.

#include "base/Contrast.h"
#include "clickdeck/KmouseLayout.h"
#include "clickdeck/MouseControls.h"
#include "keyboards/KFullKeys.h"
#include "keyboards/KNumPadKeys.h"
#include "keyboards/KTypeKeys.h"
#include "keyboards/KfunctionKeys.h"
#include "kit/FadingLabel.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace dwell {
namespace {

Rgb rgbAt(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return {uint8_t(qRed(p)), uint8_t(qGreen(p)), uint8_t(qBlue(p))};
}

struct TitleRow {
    const char* name;
    int betweenColors;
    // Every colour the title may lie on.
    std::vector<Rgb> beneath;
};

std::vector<TitleRow> titleRows()
{
    std::vector<TitleRow> rows;
    for (const KeyboardPlan* plan : {&kfull::kPlan, &ktype::kPlan, &knumpad::kPlan})
        rows.push_back({plan->head, 12, {rgbOf(plan->formColor)}});
    // The function keyboard is the desktop's tool-tip colour (clInfoBk): here the pale
    // yellows of the classic desktop and of Qt's own palette; the gui test holds it to the
    // running desktop's.
    static_assert(kfunction::kPlan.formColor == color::clInfoBk);
    rows.push_back({kfunction::kPlan.head, 12, {{255, 255, 225}, {255, 255, 220}}});
    // The mouse panel's title lies on the foot of the oval's gradient: every pixel of the
    // picture beneath it, the pure white outside the oval (no window there) left out.
    const QImage picture = mousepicture::draw();
    TitleRow mouse{"MOUSE", 16, {}};
    const kmouse::Place& r = kmouse::kMouseLabel;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            if (picture.pixel(x, y) != qRgb(255, 255, 255))
                mouse.beneath.push_back(rgbAt(picture, x, y));
    rows.push_back(mouse);
    return rows;
}

TEST(TitleInk, ReadsAtEveryStepOnEveryColourBeneathEachTitle)
{
    for (const TitleRow& row : titleRows()) {
        SCOPED_TRACE(row.name);
        ASSERT_FALSE(row.beneath.empty());
        for (int step = 0; step <= row.betweenColors; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            const Rgb ink =
                fadeColor(rgbOf(kTitleInk), rgbOf(kTitleFadedInk), step, row.betweenColors);
            double least = 21;
            for (const Rgb& under : row.beneath)
                least = std::min(least, contrastRatio(ink, under));
            EXPECT_GE(least, step == 0 ? readable::kText : readable::kLeast);
        }
    }
}

// The faded end is not the text colour again: the title does fade, and visibly.
TEST(TitleInk, TheFadeSpansAVisibleRangeOfContrast)
{
    const Rgb sky = rgbOf(color::clSkyBlue);
    const double strongest = contrastRatio(rgbOf(kTitleInk), sky);
    const double faintest = contrastRatio(rgbOf(kTitleFadedInk), sky);
    EXPECT_GE(strongest / faintest, 2.0);
}

}  // namespace
}  // namespace dwell
