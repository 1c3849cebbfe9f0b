// The full keyboard built for real (offscreen), driven by enter, click, leave and tick, with
// what it sends read from a RecordingPlatform. What each of its buttons sends, and in which
// colour, is in the suite over every keyboard (KeyboardContractTest.cpp).

#include "KeyboardFixture.h"

#include "keyboards/KFullMain.h"
#include "keyboards/KeyPictures.h"
#include "kit/FadingLabel.h"
#include "platform/RecordingPlatform.h"
#include "platform/UsKeyboard.h"
#include "settings/Settings.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace dwell {
namespace {

using test::Events;
using test::charKeyScan;
using test::tap;
using test::withCtrl;
using test::operator+;

class KFullTest : public test::KeyboardFixture<TFormKFull> {};

// --- Latches ------------------------------------------------------------------------------------

TEST_F(KFullTest, ShiftLatchedTypesACapitalAndItsSecondActivationReleasesIt)
{
    click("BtnSHift");
    EXPECT_EQ(button("BtnSHift")->color(), color::clRed);
    EXPECT_TRUE(panel->latches().ShiftLatched);
    click("Btn25");
    click("BtnSHift");
    EXPECT_EQ(platform.keyEvents(),
              Events{"keybd_event(0x10,0x10,0)"} + tap(0x41, 30) + Events{"keybd_event(0x10,0x10,2)"});
    EXPECT_EQ(button("BtnSHift")->color(), color::clLime);
    EXPECT_FALSE(panel->latches().ShiftLatched);
    EXPECT_TRUE(platform.heldKeys().empty());
}

TEST_F(KFullTest, EitherButtonOfAModifierTogglesTheOneLatchAndPaintsBoth)
{
    struct Pair {
        const char* left;
        const char* right;
        const char* vk;
    };
    for (const Pair& p : {Pair{"BtnCtrlL", "BtnCtrlR", "0x11"}, Pair{"BtnALTL", "BtnaltR", "0x12"}}) {
        SCOPED_TRACE(p.left);
        platform.clear();
        click(p.left);
        EXPECT_EQ(button(p.left)->color(), color::clRed);
        EXPECT_EQ(button(p.right)->color(), color::clRed);
        click(p.right);
        EXPECT_EQ(button(p.left)->color(), color::clLime);
        EXPECT_EQ(button(p.right)->color(), color::clLime);
        const std::string vk = p.vk;
        EXPECT_EQ(platform.keyEvents(), (Events{"keybd_event(" + vk + "," + vk + ",0)",
                                                "keybd_event(" + vk + "," + vk + ",2)"}));
    }
}

TEST_F(KFullTest, CapsLockSendsTheSameTapBothWaysAndOnlyItsColourTellsThemApart)
{
    click("BtnCaplock");
    EXPECT_TRUE(panel->latches().CapsLatched);
    // Leaving repaints it lime although the latch stays set.
    EXPECT_EQ(button("BtnCaplock")->color(), color::clLime);
    ShapeButton* caps = button("BtnCaplock");
    enter(caps);
    emit caps->clicked();
    EXPECT_EQ(caps->color(), color::clLime);
    EXPECT_FALSE(panel->latches().CapsLatched);
    EXPECT_EQ(platform.keyEvents(), tap(0x14, 0x3a) + tap(0x14, 0x3a));
}

TEST_F(KFullTest, HidingAndShowingKeepsALatchedShiftDownAndRed)
{
    click("BtnSHift");
    panel->hide();
    panel->show();
    EXPECT_TRUE(panel->latches().ShiftLatched);
    EXPECT_EQ(button("BtnSHift")->color(), color::clRed);
    EXPECT_EQ(platform.heldKeys(), std::vector<uint8_t>{0x10});
    panel->hide();
}

TEST_F(KFullTest, RestingOnAKeyRepeatsItOncePerDelayAndStopsWhenThePointerLeaves)
{
    writeDelay(2);
    panel->FormShow();
    ShapeButton* b = button("Btn25");
    enter(b);
    for (int tick = 0; tick < 4; ++tick)
        panel->TimerClickTimer();
    leave(b);
    panel->TimerClickTimer();
    EXPECT_EQ(platform.keyEvents(), tap(0x41, 30) + tap(0x41, 30));
}

// --- EN/TH ------------------------------------------------------------------------------------

TEST_F(KFullTest, EnThAlternatesBetweenUsEnglishAndThai)
{
    platform.layouts = {kLayoutUsEnglish, kLayoutThai};
    platform.activeLayout = 0;
    click("BtnChangeFont");
    EXPECT_EQ(platform.GetKeyboardLayoutName(), kLayoutThai);
    EXPECT_EQ(panel->LanguageLetter(), "T");
    click("BtnChangeFont");
    EXPECT_EQ(platform.GetKeyboardLayoutName(), kLayoutUsEnglish);
    EXPECT_EQ(panel->LanguageLetter(), "E");
    EXPECT_EQ(platform.calls(), (Events{"ActivateKeyboardLayout(1,8)", "ActivateKeyboardLayout(1,8)"}));
}

TEST_F(KFullTest, ShowingThePanelAsksForUsEnglishAndTheNextEnThForThai)
{
    platform.layouts = {kLayoutUsEnglish, kLayoutThai};
    platform.activeLayout = 1;
    click("BtnChangeFont");  // "E" -> "T": asks for Thai, which is already active
    EXPECT_EQ(panel->LanguageLetter(), "T");
    EXPECT_EQ(platform.activeLayout, 1u);
    panel->FormShow();
    EXPECT_EQ(panel->LanguageLetter(), "E");
    EXPECT_EQ(platform.GetKeyboardLayoutName(), kLayoutUsEnglish);
    restUntilActed(button("BtnChangeFont"));
    EXPECT_EQ(platform.GetKeyboardLayoutName(), kLayoutThai);
    EXPECT_EQ(button("BtnChangeFont")->color(), color::clRed);
}

TEST_F(KFullTest, TheLetterFlipsEvenWhenNoLayoutChanges)
{
    platform.layouts = {"00000407"};  // neither English nor Thai
    click("BtnChangeFont");
    click("BtnChangeFont");
    click("BtnChangeFont");
    EXPECT_EQ(panel->LanguageLetter(), "T");
    EXPECT_TRUE(platform.calls().empty());
}

// --- Roll, close, web-site opener -----------------------------------------------------------

TEST_F(KFullTest, RollingUpLeavesTheTopStripAtTheBottomAndRollingDownIs217High)
{
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    ShapeButton* roll = button("BtnRoll");
    click("BtnRoll");
    EXPECT_EQ(roll->caption(), "RollUp");
    EXPECT_EQ(panel->geometry(), QRect(0, screenHeight - 45, 791, 20));
    restUntilActed(roll);
    EXPECT_EQ(roll->caption(), "RollDown");
    EXPECT_EQ(roll->color(), color::clRed);
    EXPECT_EQ(panel->geometry(), QRect(0, screenHeight - 207, 791, 217));
    // Showing again changes neither the roll state nor the place.
    panel->FormShow();
    EXPECT_EQ(panel->geometry(), QRect(0, screenHeight - 207, 791, 217));
}

TEST_F(KFullTest, AnUnknownRollCaptionDoesNothing)
{
    button("BtnRoll")->setCaption("Rolled");
    const QRect before = panel->geometry();
    click("BtnRoll");
    EXPECT_EQ(panel->geometry(), before);
}

TEST_F(KFullTest, WwwShowsTheWebSiteOpenerByClickAndByDelayClick)
{
    click("BtnWWW");
    EXPECT_EQ(webOpenerShown, 1);
    EXPECT_EQ(button("BtnWWW")->color(), color::clSkyBlue);
    restUntilActed(button("BtnWWW"));
    EXPECT_EQ(webOpenerShown, 2);
    EXPECT_EQ(button("BtnWWW")->color(), color::clRed);
    EXPECT_TRUE(platform.calls().empty());
}

// --- Stepper and "Delay Click Mode" --------------------------------------------------------

TEST_F(KFullTest, TheStepperShowsAndWritesDelaySecondsWithinOneToTen)
{
    expectTheStepperShowsOneUntilTheFirstShow();

    writeDelay(9);
    panel->FormShow();
    EXPECT_EQ(panel->timePanel()->text(), "9");
    click("btnUpTime");
    EXPECT_EQ(panel->timePanel()->text(), "10");
    EXPECT_EQ(settings->readInteger("Keyboard", "Delay Click", 0), 10);
    click("btnUpTime");
    EXPECT_EQ(panel->timePanel()->text(), "10");
    click("BtnDownTime");
    EXPECT_EQ(settings->readInteger("Keyboard", "Delay Click", 0), 9);
    EXPECT_EQ(button("BtnDownTime")->color(), color::clYellow);
}

TEST_F(KFullTest, RestingOnTheModeBoxSwitchesTheDelayClickOffAndAClickSwitchesItOn)
{
    CheckRadioBox* box = panel->modeBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->objectName(), "RadioDelay");
    EXPECT_TRUE(box->checked());
    emit box->entered();
    panel->TimerClickTimer();
    EXPECT_FALSE(box->checked());
    panel->TimerClickTimer();
    EXPECT_FALSE(box->checked()) << "hovering never checks it again";
    emit box->left();

    expectOnlyAClickActs("Btn25", tap(0x41, 30));
}

// --- The panel itself ----------------------------------------------------------------------

TEST_F(KFullTest, ControlsSitAtTheirPlacesWithTheirCaptionsAndShapes)
{
    using S = ShapeButton;
    const test::Place places[] = {
        {"BtnRoll", {728, 2, 59, 17}, "RollDown", S::Rectangle, S::Highlight},
        {"BtnESC", {8, 22, 33, 23}, "Esc", S::RoundRect, S::Highlight},
        {"BtnChangeFont", {43, 22, 41, 23}, "EN/TH", S::RoundRect, S::Highlight},
        {"btnF1", {88, 23, 29, 22}, "F1", S::Ellipse, S::Raised},
        {"BtnF4", {188, 23, 29, 22}, "F4", S::Ellipse, S::Raised},
        {"BtnF5", {237, 23, 29, 22}, "F5", S::Ellipse, S::Raised},
        {"BtnF12", {488, 23, 29, 22}, "F12", S::Ellipse, S::Raised},
        {"BtnCopy", {528, 25, 33, 18}, "Copy", S::RoundRect, S::Raised},
        {"BtnPate", {597, 25, 33, 18}, "Pate", S::RoundRect, S::Raised},
        {"BtnDownTime", {648, 24, 17, 17}, "<", S::RoundRect, S::Highlight},
        {"btnUpTime", {688, 24, 17, 17}, " >", S::RoundRect, S::Highlight},
        {"Btn0", {8, 51, 33, 30}, "", S::RoundRect, S::Highlight},
        {"Btn12", {392, 51, 33, 30}, "", S::RoundRect, S::Highlight},
        {"Btn13", {56, 83, 33, 30}, "", S::RoundRect, S::Highlight},
        {"Btn25", {80, 115, 33, 30}, "", S::RoundRect, S::Highlight},
        {"Btn36", {56, 147, 33, 30}, "", S::RoundRect, S::Highlight},
        {"Btn47", {408, 147, 33, 30}, "", S::RoundRect, S::Highlight},
        {"BtnBackspc", {424, 51, 89, 30}, "Backspace", S::RoundRect, S::Highlight},
        {"BtnTab", {8, 83, 49, 30}, "TAB", S::RoundRect, S::Highlight},
        {"BtnEnter", {448, 83, 65, 94}, "Enter", S::RoundRect, S::Highlight},
        {"BtnCaplock", {8, 115, 73, 30}, "Caplock", S::RoundRect, S::Highlight},
        {"BtnSHift", {8, 147, 49, 31}, "Shift", S::RoundRect, S::Highlight},
        {"BtnCtrlL", {8, 184, 49, 20}, "Ctrl", S::RoundRect, S::Highlight},
        {"BtnStartmenu", {56, 184, 65, 20}, "Start Menu", S::RoundRect, S::Highlight},
        {"BtnALTL", {120, 184, 41, 20}, "Alt", S::RoundRect, S::Highlight},
        {"BtnSpc", {160, 184, 217, 20}, "Space Bar", S::RoundRect, S::Highlight},
        {"BtnaltR", {376, 184, 41, 20}, "Alt", S::RoundRect, S::Highlight},
        {"BtnWWW", {418, 185, 45, 18}, "WWW", S::RoundRect, S::Raised},
        {"BtnCtrlR", {464, 184, 49, 20}, "Ctrl", S::RoundRect, S::Highlight},
        {"BtnPrtsc", {528, 48, 41, 23}, "PrtScn", S::RoundRect, S::Highlight},
        {"BtnScroll", {584, 48, 41, 23}, "Scroll", S::RoundRect, S::Highlight},
        {"BtnInsert", {528, 72, 41, 23}, "Insert", S::RoundRect, S::Highlight},
        {"BtnHome", {584, 72, 41, 23}, "Home", S::RoundRect, S::Highlight},
        {"BtnDel", {528, 96, 41, 23}, "Delete", S::RoundRect, S::Highlight},
        {"btnEnd", {584, 96, 41, 23}, "End", S::RoundRect, S::Highlight},
        {"BtnPgup", {528, 120, 41, 23}, "PgUp", S::RoundRect, S::Highlight},
        {"BtnPgdn", {584, 120, 41, 23}, "PgDn", S::RoundRect, S::Highlight},
        {"BtnUp", {560, 152, 33, 25}, "", S::RoundRect, S::Highlight},
        {"BtnLeft", {528, 176, 33, 25}, "", S::RoundRect, S::Highlight},
        {"BtnDown", {560, 176, 33, 25}, "", S::RoundRect, S::Highlight},
        {"BtnRight", {592, 176, 33, 25}, "", S::RoundRect, S::Highlight},
        {"BtnNumLock", {648, 48, 33, 25}, "Num", S::Ellipse, S::Highlight},
        {"BtnpadDiv", {680, 48, 33, 25}, "/", S::Ellipse, S::Highlight},
        {"BtnpadMultiply", {712, 48, 33, 25}, "*", S::Ellipse, S::Highlight},
        {"BtnpadMinus", {744, 48, 33, 25}, "-", S::Ellipse, S::Highlight},
        {"Btnpad7", {648, 72, 33, 25}, "7", S::Ellipse, S::Highlight},
        {"Btnpadequal", {744, 72, 33, 49}, "+", S::Ellipse, S::Highlight},
        {"Btnpad5", {680, 96, 33, 25}, "5", S::Ellipse, S::Highlight},
        {"Btnpad3", {712, 120, 33, 25}, "3", S::Ellipse, S::Highlight},
        {"BtnEnterPad", {744, 120, 33, 41}, "Enter", S::Ellipse, S::Highlight},
        {"Btnpad0", {648, 144, 65, 17}, "0", S::Ellipse, S::Highlight},
        {"BtnPaddot", {712, 144, 33, 17}, ".", S::Ellipse, S::Highlight},
        {"BtnClose", {680, 168, 57, 17}, "ปิด", S::RoundRect, S::Highlight},
    };
    ASSERT_NO_FATAL_FAILURE(expectPlaces(places));
    EXPECT_EQ(button("BtnPrtsc")->toolTip(), "Print Screen");
    EXPECT_EQ(button("BtnScroll")->toolTip(), "Scroll Lock");
    EXPECT_EQ(button("BtnNumLock")->toolTip(), "Num Lock");
    EXPECT_EQ(panel->modeBox()->geometry(), QRect(656, 184, 129, 17));
    EXPECT_EQ(panel->modeBox()->caption(), "Delay Click Mode");
    EXPECT_EQ(panel->labelHead()->text(), "NORMAL KEYBOARD");
}

// The title stays as high as it was drawn and grows only wider.
TEST_F(KFullTest, TheTitleAndTheDelayLabelShowTheirWholeText)
{
    expectTitleAndDelayLabelWhole(QRect(352, 4, 108, 14), "Delay Time", QPoint(712, 24));
    EXPECT_EQ(panel->labelHead()->height(), 14);
    EXPECT_GE(panel->labelHead()->width(), 108);
}

// --- Key pictures -------------------------------------------------------------------------

// Each picture shows the legends of the key its scan code presses: the US characters on the
// left, the Thai Kedmanee characters of the same key on the right (Btn0 shows the grave key
// but presses Esc).
TEST(KFullKeyPictures, LegendsAreThoseOfTheKeyThePressSends)
{
    for (int n = 1; n < 48; ++n) {
        SCOPED_TRACE("Btn" + std::to_string(n));
        const CharKey& key = kCharKeys[n];
        const unsigned vk = usScanToVk(key.scan);
        const auto first = [](const char* utf8) { return QString::fromUtf8(utf8).toUcs4().value(0); };
        const KeyLegends& l = key.legends;
        if (*l.enLower) {
            EXPECT_EQ(usVkKeyScan(first(l.enUpper)), 0x100 | vk);
            EXPECT_EQ(usVkKeyScan(first(l.enLower)), vk);
        } else {
            EXPECT_EQ(usVkKeyScan(first(l.enUpper)), 0x100 | vk) << "a capital letter";
        }
        if (n == 36 || n == 47) {
            EXPECT_STREQ(l.thUpper, "");
            EXPECT_STREQ(l.thLower, "");
            continue;
        }
        EXPECT_EQ(thaiKedmaneeVkKeyScan(first(l.thUpper)), 0x100 | vk);
        EXPECT_EQ(thaiKedmaneeVkKeyScan(first(l.thLower)), vk);
    }
    EXPECT_STREQ(kCharKeys[0].legends.enUpper, "~");
    EXPECT_STREQ(kCharKeys[0].legends.enLower, "`");
    EXPECT_STREQ(kCharKeys[0].legends.thUpper, "");
}

// Ink in a column range of the picture: the count of pixels that are not transparent.
int inkIn(const QImage& image, int fromX, int toX)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = fromX; x < toX; ++x)
            ink += qAlpha(image.pixel(x, y)) > 64;
    return ink;
}

TEST(KFullKeyPictures, EveryLegendLeavesInkOnItsHalf)
{
    // A Thai mark drawn without a base, or a missing font, would leave a half empty.
    for (int n = 0; n < 48; ++n) {
        SCOPED_TRACE("Btn" + std::to_string(n));
        const KeyLegends& l = kCharKeys[n].legends;
        const QImage whole = drawKeyPicture(l).toImage();
        const int w = whole.width();
        const bool thai = *l.thUpper != '\0';
        if (!thai) {
            EXPECT_GT(inkIn(whole, 0, w), 10);
            continue;
        }
        EXPECT_GT(inkIn(whole, 0, w / 2 - 1), 10);
        // Each Thai legend alone (the other one blanked) still shows.
        for (bool upper : {true, false}) {
            const KeyLegends only{"", "", upper ? l.thUpper : "", upper ? "" : l.thLower};
            const QImage image = drawKeyPicture(only).toImage();
            EXPECT_GT(inkIn(image, w / 2 + 1, w), 4) << (upper ? "upper" : "lower");
        }
    }
}

TEST(KFullKeyPictures, PicturesFitTheKeyAndFollowTheScreensPixelRatio)
{
    const QPixmap sharp = drawKeyPicture(kCharKeys[25].legends, kKeyPictureSize, 2.0);
    EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
    EXPECT_EQ(sharp.size(), kKeyPictureSize * 2);
    EXPECT_LE(kKeyPictureSize.width(), 33);
    EXPECT_LE(kKeyPictureSize.height(), 30);
}

}  // namespace
}  // namespace dwell
