// The panels at [Display] Scale 2, as Qt's offscreen platform draws them: twice the pixels
// in both directions, every picture drawn for that pixel ratio (no picture stretched and
// blurred), and the panels' own coordinates those of their designs.

#include "ProgramPanelsFixture.h"

#include "clickdeck/Kmouse.h"
#include "delayclick/DwellBox.h"
#include "kit/DisplayScale.h"
#include "kit/FadingLabel.h"
#include "kit/ImageForm.h"
#include "kit/PanelContext.h"
#include "kit/ShapeButton.h"
#include "platform/RecordingPlatform.h"
#include "settings/Settings.h"
#include "shell/Kmain.h"
#include "shell/Panels.h"
#include "shell/about.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace dwell {
namespace {

// What AppStart does before the application is made, for a file that says Scale=2. Static:
// the test program's QApplication comes after it.
const bool kScaled = [] {
    const auto factor = qtScaleFactorFor(parseDisplayScale("2").factor, nullptr);
    return factor && ::setenv("QT_SCALE_FACTOR", factor->c_str(), 1) == 0;
}();

class ScaleTest : public test::ProgramPanelsFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kScaled);
        const QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        if (screen->devicePixelRatio() != 2.0)
            GTEST_SKIP() << "the offscreen platform ignores QT_SCALE_FACTOR here";
        ProgramPanelsFixture::SetUp();
        box = std::make_unique<DwellBox>(context(), MessageSink::Box::Question,
                                         QStringLiteral("Dwellpad"),
                                         QStringLiteral("Shut down the computer?"));
    }
    void TearDown() override
    {
        box.reset();
        ProgramPanelsFixture::TearDown();
    }

    std::vector<QWidget*> all() const
    {
        return {panels->Main.get(),
                panels->KFull.get(),
                panels->KNumPad.get(),
                panels->KType.get(),
                panels->Kfunction.get(),
                panels->WWW.get(),
                panels->OpenApp.get(),
                panels->About.get(),
                mouse.get(),
                box.get()};
    }

    std::unique_ptr<DwellBox> box;
};

TEST_F(ScaleTest, EveryPanelIsDrawnWithTwiceThePixelsAtItsDesignedSize)
{
    for (QWidget* panel : all()) {
        SCOPED_TRACE(panel->windowTitle().toStdString());
        panel->show();
        EXPECT_EQ(panel->devicePixelRatioF(), 2.0);
        const QPixmap shown = panel->grab();
        EXPECT_EQ(shown.size(), panel->size() * 2);
        panel->hide();
    }
    // The designed sizes stay: the launcher is 182 x 316 of the panel's own pixels.
    EXPECT_EQ(panels->Main->size(), QSize(182, 316));
}

TEST_F(ScaleTest, EveryPictureIsDrawnForTheScaledScreen)
{
    int pictures = 0;
    for (QWidget* panel : all()) {
        SCOPED_TRACE(panel->windowTitle().toStdString());
        for (const ShapeButton* b : panel->findChildren<ShapeButton*>()) {
            if (b->glyph().isNull())
                continue;
            SCOPED_TRACE(b->objectName().toStdString());
            EXPECT_EQ(b->glyph().devicePixelRatio(), 2.0);
            ++pictures;
        }
        for (const ImageForm* f : panel->findChildren<ImageForm*>()) {
            SCOPED_TRACE(f->objectName().toStdString());
            EXPECT_EQ(f->picture().devicePixelRatio(), 2.0);
            // The picture covers the panel's designed size.
            EXPECT_EQ(f->size(), panel->size());
            ++pictures;
        }
    }
    // The key pictures, the arrows, the launcher's and the application launcher's pictures,
    // the numeric pad's plate and the mouse panel's oval.
    EXPECT_GT(pictures, 60);
}

// A title's copy of what lies beneath it is as sharp as the panel: a step paints the same
// pixels as the title drawn over the panel.
TEST_F(ScaleTest, AFadingTitleStaysSharp)
{
    QWidget* keyboard = panels->KNumPad.get();
    keyboard->show();
    auto* title = keyboard->findChild<FadingLabel*>("LabelHead");
    ASSERT_NE(title, nullptr);
    title->setCachesFrames(false);
    const QImage drawnOver = keyboard->grab(title->geometry()).toImage();
    title->setCachesFrames(true);
    for (int i = 0; i < 2 * title->betweenColors(); ++i)
        title->step();
    QApplication::processEvents();
    const QImage cached = keyboard->grab(title->geometry()).toImage();
    EXPECT_EQ(cached.size(), title->size() * 2);
    EXPECT_EQ(cached, drawnOver);
}

}  // namespace
}  // namespace dwell
