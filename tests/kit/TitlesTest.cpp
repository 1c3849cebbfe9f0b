// The fading titles of the real panels, drawn by Qt: each fades all the time through its
// number of colours, and each of those colours reads on the pixels beneath the title's text
// (at least 3:1, and 4.5:1 at the strongest).

#include "ProgramPanelsFixture.h"

#include "base/Contrast.h"
#include "clickdeck/Kmouse.h"
#include "keyboards/KeyboardPanel.h"
#include "kit/FadingLabel.h"
#include "kit/PanelContext.h"
#include "platform/RecordingPlatform.h"
#include "settings/Settings.h"
#include "shell/Panels.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace dwell {
namespace {

Rgb rgbAt(const QImage& image, QPoint p)
{
    const QRgb c = image.pixel(p);
    return {uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c))};
}

Rgb toRgb(const QColor& c)
{
    return {uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())};
}

class TitlesTest : public test::ProgramPanelsFixture {
protected:
    struct Title {
        std::string name;
        QWidget* panel;
        FadingLabel* label;
        int betweenColors;  // as the panel's design gives it
    };
    std::vector<Title> titles()
    {
        std::vector<Title> out;
        for (ChromePanel* p : {panels->KFull.get(), panels->KType.get(), panels->Kfunction.get(),
                               panels->KNumPad.get()}) {
            auto* keyboard = dynamic_cast<KeyboardPanel*>(p);
            out.push_back({keyboard->plan().head, p, keyboard->labelHead(), 12});
        }
        out.push_back({"MOUSE", mouse.get(), mouse->FadingLabel1(), 16});
        return out;
    }
};

TEST_F(TitlesTest, FadeAllTheTimeThroughTheirNumberOfColours)
{
    for (const Title& t : titles()) {
        SCOPED_TRACE(t.name);
        t.panel->show();
        EXPECT_TRUE(t.label->isFading());
        EXPECT_EQ(t.label->text().toStdString(), t.name);
        EXPECT_EQ(t.label->betweenColors(), t.betweenColors);
        // Every step is a colour of its own, and the fade comes back to where it started.
        std::set<QRgb> colours;
        for (int d = 0; d <= t.betweenColors; ++d)
            colours.insert(t.label->colorAt(d).rgb());
        EXPECT_EQ(int(colours.size()), t.betweenColors + 1);
        const QColor start = t.label->currentColor();
        std::set<QRgb> seen;
        for (int i = 0; i < 2 * t.betweenColors; ++i) {
            t.label->step();
            seen.insert(t.label->currentColor().rgb());
        }
        EXPECT_EQ(seen, colours);
        EXPECT_EQ(t.label->currentColor(), start);
        t.panel->hide();
    }
}

TEST_F(TitlesTest, EveryColourReadsOnThePixelsBeneathTheText)
{
    for (const Title& t : titles()) {
        SCOPED_TRACE(t.name);
        t.panel->show();
        QApplication::processEvents();
        const QRect area = t.label->geometry();
        t.label->hide();
        const QImage beneath = t.panel->grab(area).toImage();
        t.label->show();
        QApplication::processEvents();
        // The text's pixels: where the title at its strongest changes the panel.
        ASSERT_EQ(t.label->currentColor(), t.label->colorAt(0));
        const QImage strongest = t.panel->grab(area).toImage();
        ASSERT_EQ(strongest.size(), beneath.size());
        std::vector<QPoint> text;
        for (int y = 0; y < beneath.height(); ++y)
            for (int x = 0; x < beneath.width(); ++x)
                if (strongest.pixel(x, y) != beneath.pixel(x, y))
                    text.push_back({x, y});
        ASSERT_GT(text.size(), 20u);

        for (int d = 0; d <= t.betweenColors; ++d) {
            SCOPED_TRACE("step " + std::to_string(d));
            const Rgb ink = toRgb(t.label->colorAt(d));
            double least = 21;
            for (const QPoint& p : text)
                least = std::min(least, contrastRatio(ink, rgbAt(beneath, p)));
            EXPECT_GE(least, d == 0 ? readable::kText : readable::kLeast);
        }

        // What the screen shows is the colour of the step: the text's fully covered pixels
        // (its horizontal strokes) are painted in it, all the way out and back.
        for (int i = 0; i < 2 * t.betweenColors; ++i) {
            SCOPED_TRACE("after step " + std::to_string(i));
            const QImage shown = t.panel->grab(area).toImage();
            const QRgb want = t.label->currentColor().rgb();
            const bool painted = std::any_of(text.begin(), text.end(), [&](QPoint p) {
                return (shown.pixel(p) & 0xFFFFFF) == (want & 0xFFFFFF);
            });
            EXPECT_TRUE(painted);
            t.label->step();
            QApplication::processEvents();
        }
        t.panel->hide();
    }
}

}  // namespace
}  // namespace dwell
