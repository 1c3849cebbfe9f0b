// The numeric pad built for real (offscreen), driven by enter, click, leave and tick, with
// what it sends read from a RecordingPlatform.

#include "KeyboardFixture.h"

#include "keyboards/KNumPad.h"
#include "kit/Bevel.h"
#include "kit/FadingLabel.h"
#include "kit/ImageForm.h"
#include "kit/QtColors.h"

#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dwell {
namespace {

using test::Events;
using test::kNoEffect;
using test::tap;
using test::withShift;

class KNumPadTest : public test::KeyboardFixture<TFormKNumPad> {};

constexpr TColor Y = color::clYellow;

// --- Num Lock, close, mode box, stepper --------------------------------------------------------

TEST_F(KNumPadTest, NumTogglesTheRealNumLockEachTime)
{
    click("BtnNumLock");
    EXPECT_TRUE(platform.numLock);
    restUntilActed(button("BtnNumLock"));
    EXPECT_FALSE(platform.numLock);
    EXPECT_EQ(platform.calls(), (Events{"SetKeyToggled(0x90,1)", "SetKeyToggled(0x90,0)"}));
}

TEST_F(KNumPadTest, RestingOnCloseHidesThePanelWithoutTurningItRed)
{
    panel->show();
    restUntilActed(button("BtnClose"));
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(button("BtnClose")->color(), Y);
    panel->show();
    click("BtnClose");
    EXPECT_TRUE(panel->isHidden());
}

// The "Delay Click Mode" box of this panel works by hover too: resting on it switches the
// delay click off, never on again; a click switches it on.
TEST_F(KNumPadTest, RestingOnTheModeBoxSwitchesTheDelayClickOffAndAClickSwitchesItOn)
{
    CheckRadioBox* box = panel->modeBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->objectName(), "RadioDelay");
    EXPECT_EQ(panel->tagOf(box), "Delay");
    restUntilActed(box);
    EXPECT_FALSE(box->checked());
    panel->TimerClickTimer();
    EXPECT_FALSE(box->checked()) << "hovering never checks it again";
    leave(box);

    ShapeButton* five = button("Btnpad5");
    restUntilActed(five);
    EXPECT_EQ(five->color(), Y);
    EXPECT_TRUE(platform.calls().empty());
    leave(five);
    test::pressAndRelease(box);
    EXPECT_TRUE(box->checked());
    restUntilActed(five);
    EXPECT_EQ(platform.keyEvents(), tap(0x65, 0));
}

TEST_F(KNumPadTest, TheStepperShowsAndWritesDelaySecondsWithinOneToTen)
{
    expectTheStepperShowsOneUntilTheFirstShow();

    panel->FormShow();
    EXPECT_EQ(panel->timePanel()->text(), "1");
    click("BtnDownTime");
    EXPECT_EQ(panel->timePanel()->text(), "1");
    click("btnUpTime");
    EXPECT_EQ(panel->timePanel()->text(), "2");
    EXPECT_EQ(settings->readInteger("Keyboard", "Delay Click", 0), 2);
}

// --- The panel itself --------------------------------------------------------------------------

// Rectangular: the one pixel that a shape would take off is not worth a shaped window.
TEST_F(KNumPadTest, ThePanelIsRectangular)
{
    EXPECT_TRUE(panel->mask().isEmpty());
}

TEST_F(KNumPadTest, ControlsSitAtTheirPlacesWithTheirCaptionsAndShapes)
{
    // Every control is shaded "Highlight".
    using S = ShapeButton;
    const test::Place places[] = {
        {"BtnNumLock", {7, 32, 33, 25}, "Num", S::Ellipse},
        {"BtnpadDiv", {39, 32, 33, 25}, "/", S::Ellipse},
        {"BtnpadMultiply", {71, 32, 33, 25}, "*", S::Ellipse},
        {"BtnpadMinus", {103, 32, 33, 25}, "-", S::Ellipse},
        {"Btnpad7", {7, 56, 33, 25}, "7", S::Ellipse},
        {"Btnpad8", {39, 56, 33, 25}, "8", S::Ellipse},
        {"Btnpad9", {71, 56, 33, 25}, "9", S::Ellipse},
        {"Btnpadequal", {103, 56, 33, 49}, "+", S::Ellipse},
        {"Btnpad4", {7, 80, 33, 25}, "4", S::Ellipse},
        {"Btnpad5", {39, 80, 33, 25}, "5", S::Ellipse},
        {"Btnpad6", {71, 80, 33, 25}, "6", S::Ellipse},
        {"Btnpad1", {7, 104, 33, 25}, "1", S::Ellipse},
        {"Btnpad2", {39, 104, 33, 25}, "2", S::Ellipse},
        {"Btnpad3", {71, 104, 33, 25}, "3", S::Ellipse},
        {"BtnEnterPad", {103, 104, 33, 41}, "Enter", S::Ellipse},
        {"Btnpad0", {7, 128, 65, 17}, "0", S::Ellipse},
        {"BtnPaddot", {71, 128, 33, 17}, ".", S::Ellipse},
        {"BtnRoll", {78, 3, 59, 17}, "RollDown", S::Rectangle},
        {"BtnDownTime", {12, 160, 17, 17}, "<", S::RoundRect},
        {"btnUpTime", {60, 160, 17, 17}, " >", S::RoundRect},
        {"BtnClose", {7, 218, 130, 17}, "ปิด", S::RoundRect},
    };
    ASSERT_NO_FATAL_FAILURE(expectPlaces(places));
    EXPECT_EQ(panel->findChildren<ShapeButton*>().size(), std::size(places));
    EXPECT_EQ(button("BtnNumLock")->toolTip(), "Num Lock");
    EXPECT_EQ(panel->timePanel()->geometry(), QRect(36, 160, 17, 17));
    EXPECT_EQ(panel->modeBox()->geometry(), QRect(20, 191, 117, 17));
    EXPECT_EQ(panel->modeBox()->caption(), "Delay Click Mode");
    EXPECT_EQ(panel->labelHead()->text(), "NumPad");
    EXPECT_EQ(panel->findChild<QWidget*>("BevelTop")->geometry(), QRect(8, 4, 129, 14));
}

TEST_F(KNumPadTest, TheTitleTheDelayLabelAndTheBoxShowTheirWholeText)
{
    expectTitleAndDelayLabelWhole(QRect(23, 4, 41, 14), "Time Delay", QPoint(78, 160));
    const CheckRadioBox* box = panel->modeBox();
    EXPECT_LE(box->sizeHint().width(), box->width());
}

// The plate is drawn beneath everything, the panel's raised frame included; the fading
// title, the title strip's frame and every control lie above it.
TEST_F(KNumPadTest, TheKeypadPlateLiesBeneathTheFrameTheTitleAndTheControls)
{
    auto* plate = panel->findChild<ImageForm*>("FormBG");
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->geometry(), QRect(0, 0, 142, 238));
    EXPECT_EQ(plate->picture().deviceIndependentSize().toSize(), QSize(142, 238));
    EXPECT_TRUE(plate->testAttribute(Qt::WA_TransparentForMouseEvents))
        << "an empty spot to drag by";

    // Siblings paint in the order of the parent's children: the first lies lowest.
    const QObjectList& stack = panel->children();
    const auto depth = [&](const QObject* o) { return stack.indexOf(const_cast<QObject*>(o)); };
    EXPECT_EQ(depth(plate), 0);
    for (const QObject* above :
         {static_cast<const QObject*>(panel->bevel()),
          static_cast<const QObject*>(panel->labelHead()),
          static_cast<const QObject*>(panel->findChild<QWidget*>("BevelTop")),
          static_cast<const QObject*>(button("Btnpad5")),
          static_cast<const QObject*>(panel->modeBox())})
        EXPECT_GT(depth(above), depth(plate)) << above->objectName().toStdString();

    // The title strip is the panel's own sky blue, which the title fades into; the keys sit
    // in a darker well, and the pale insets carry the stepper's blue label and the box.
    const QImage image = plate->picture().toImage();
    const auto at = [&](int x, int y) {
        const qreal r = image.devicePixelRatio();
        return QColor(image.pixel(int(x * r), int(y * r)));
    };
    EXPECT_EQ(at(4, 10), toQColor(color::clSkyBlue));
    EXPECT_LT(at(70, 90).lightness(), 128) << "the well beneath the keys";
    EXPECT_GT(at(100, 170).lightness(), 200) << "beneath the stepper's label";
    EXPECT_GT(at(60, 200).lightness(), 200) << "beneath the mode box";
}

}  // namespace
}  // namespace dwell
