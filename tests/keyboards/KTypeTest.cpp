// The typing keyboard built for real (offscreen), driven by enter, click, leave and tick, with
// what it sends read from a RecordingPlatform.

#include "KeyboardFixture.h"

#include "keyboards/KFullMain.h"
#include "keyboards/Ktype.h"
#include "kit/FadingLabel.h"
#include "platform/UsKeyboard.h"
#include "shell/Panels.h"

#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace dwell {
namespace {

using test::Events;
using test::charKeyScan;
using test::kNoEffect;
using test::tap;
using test::withCtrl;
using test::operator+;

class KTypeTest : public test::KeyboardFixture<TFormKType> {};

constexpr TColor R = color::clRed, Lime = color::clLime;

// --- Latches -----------------------------------------------------------------------------------

// Both keyboards act on the one system keyboard, but each keeps its own latches: a modifier
// latched on the full keyboard is pressed again by the typing keyboard, whose next
// activation releases it while the full keyboard's key stays red.
TEST_F(KTypeTest, ItsLatchesAreItsOwnAndNotTheFullKeyboards)
{
    struct Modifier {
        const char* fullButton;
        const char* typeButton;
        const char* vk;
        bool Latches::*latch;
    };
    for (const Modifier& m : {Modifier{"BtnSHift", "BtnSHift", "0x10", &Latches::ShiftLatched},
                              Modifier{"BtnCtrlL", "BtnCtrlL", "0x11", &Latches::CtrlLatched},
                              Modifier{"BtnALTL", "BtnALTL", "0x12", &Latches::AltLatched}}) {
        SCOPED_TRACE(m.typeButton);
        TFormKFull full(context(), {});
        platform.clearAll();
        clickOn(full.button(m.fullButton));
        EXPECT_TRUE(full.latches().*m.latch);
        EXPECT_FALSE(panel->latches().*m.latch);
        EXPECT_EQ(button(m.typeButton)->color(), Lime);

        click(m.typeButton);
        EXPECT_TRUE(panel->latches().*m.latch);
        EXPECT_EQ(button(m.typeButton)->color(), R);
        click(m.typeButton);
        EXPECT_FALSE(panel->latches().*m.latch);
        EXPECT_EQ(button(m.typeButton)->color(), Lime);
        EXPECT_TRUE(full.latches().*m.latch);
        EXPECT_EQ(full.button(m.fullButton)->color(), R);

        const std::string vk = m.vk;
        EXPECT_EQ(platform.keyEvents(), (Events{"keybd_event(" + vk + "," + vk + ",0)",
                                                "keybd_event(" + vk + "," + vk + ",0)",
                                                "keybd_event(" + vk + "," + vk + ",2)"}));
        clickOn(full.button(m.fullButton));  // let go of the full keyboard's modifier
    }
    TFormKFull full(context(), {});
    clickOn(full.button("BtnCaplock"));
    EXPECT_TRUE(full.latches().CapsLatched);
    EXPECT_FALSE(panel->latches().CapsLatched);
}

TEST_F(KTypeTest, HidingReleasesTheLatchedModifiersAndCapsLockStays)
{
    panel->show();
    for (const char* key : {"BtnSHift", "BtnCtrlL", "BtnCaplock"})
        click(key);
    platform.clearAll();
    click("BtnClose");
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(platform.keyEvents(),
              (Events{"keybd_event(0x10,0x10,2)", "keybd_event(0x11,0x11,2)"}));
    EXPECT_TRUE(platform.heldKeys().empty());
    panel->show();
    EXPECT_FALSE(panel->latches().ShiftLatched);
    EXPECT_FALSE(panel->latches().CtrlLatched);
    EXPECT_TRUE(panel->latches().CapsLatched);
    EXPECT_EQ(button("BtnSHift")->color(), Lime);
    EXPECT_EQ(button("BtnCtrlL")->color(), Lime);
    // The next key arrives unmodified.
    platform.clearAll();
    click("Btn25");
    EXPECT_EQ(platform.keyEvents(), tap(0x41, 30));
    panel->hide();
}

TEST_F(KTypeTest, CapsLockSendsTheSameTapBothWaysAndOnlyItsColourTellsThemApart)
{
    ShapeButton* caps = button("BtnCaplock");
    enter(caps);
    emit caps->clicked();
    EXPECT_EQ(caps->color(), R);
    leave(caps);
    EXPECT_EQ(caps->color(), Lime) << "leaving repaints it, the latch stays set";
    EXPECT_TRUE(panel->latches().CapsLatched);
    enter(caps);
    emit caps->clicked();
    EXPECT_EQ(caps->color(), Lime);
    EXPECT_FALSE(panel->latches().CapsLatched);
    EXPECT_EQ(platform.keyEvents(), tap(0x14, 0x3a) + tap(0x14, 0x3a));
}

TEST_F(KTypeTest, RestingOnAKeyTypesItOncePerDelayWhileThePointerStays)
{
    writeDelay(2);
    panel->FormShow();
    ShapeButton* a = button("Btn25");
    enter(a);
    for (int tick = 0; tick < 4; ++tick)
        panel->TimerClickTimer();
    EXPECT_EQ(a->color(), R);
    leave(a);
    panel->TimerClickTimer();
    EXPECT_EQ(platform.keyEvents(), tap(0x41, 30) + tap(0x41, 30));
    EXPECT_EQ(a->color(), color::clWhite);
}

// --- Input language ----------------------------------------------------------------------------

TEST(KTypeStart, TheProgramsStartAsksForUsEnglishExactlyOnce)
{
    RecordingPlatform platform;
    // Thai is active when the program starts; a third layout is installed too.
    platform.layouts = {kLayoutUsEnglish, "00000407", kLayoutThai};
    platform.activeLayout = 2;
    RecordingMessages messages;
    QTemporaryDir dir;
    const std::unique_ptr<Panels> panels =
        createPanels(platform, messages, dir.filePath("setting.ini").toStdString());
    panels->KType->show();
    panels->KType->hide();
    panels->KType->show();
    panels->KType->hide();

    std::vector<std::string> requests;
    std::copy_if(platform.calls().begin(), platform.calls().end(), std::back_inserter(requests),
                 [](const std::string& call) { return call.starts_with("LoadKeyboardLayout"); });
    EXPECT_EQ(requests, std::vector<std::string>{"LoadKeyboardLayout(00000409,1)"});
    EXPECT_EQ(platform.GetKeyboardLayoutName(), kLayoutUsEnglish);
    EXPECT_EQ(static_cast<TFormKType*>(panels->KType.get())->LanguageCode(), "En");
}

struct LanguageRow {
    const char* name;
    std::vector<std::string> layouts;  // installed when EN/TH is first used
    size_t active;
};

void PrintTo(const LanguageRow& row, std::ostream* os)
{
    *os << row.name;
}

class KTypeLanguage : public KTypeTest, public ::testing::WithParamInterface<LanguageRow> {};

// EN/TH asks for Thai, then for US English, by the name it last asked for: never by the
// language that is active, and loading a layout the desktop lacks.
TEST_P(KTypeLanguage, EnThGoesToThaiThenBackToUsEnglish)
{
    platform.layouts = GetParam().layouts;
    platform.activeLayout = GetParam().active;
    click("BtnChangeFont");
    EXPECT_EQ(platform.GetKeyboardLayoutName(), kLayoutThai);
    EXPECT_EQ(panel->LanguageCode(), "Th");
    panel->FormShow();
    EXPECT_EQ(panel->LanguageCode(), "Th") << "a show leaves the language alone";
    restUntilActed(button("BtnChangeFont"));
    EXPECT_EQ(platform.GetKeyboardLayoutName(), kLayoutUsEnglish);
    EXPECT_EQ(panel->LanguageCode(), "En");
    EXPECT_EQ(platform.calls(),
              (Events{"LoadKeyboardLayout(0000041e,1)", "LoadKeyboardLayout(00000409,1)"}));
}

INSTANTIATE_TEST_SUITE_P(
    WhateverIsActive, KTypeLanguage,
    ::testing::Values(LanguageRow{"OnlyUsEnglishInstalled", {kLayoutUsEnglish}, 0},
                      LanguageRow{"ThaiAlreadyActive", {kLayoutUsEnglish, kLayoutThai}, 1},
                      LanguageRow{"AThirdLayoutActive", {"00000407"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Web-site opener, stepper, mode box ------------------------------------------------------

TEST_F(KTypeTest, WwwShowsTheWebSiteOpenerAndTheKeyboardStaysOpen)
{
    panel->show();
    click("BtnWWW");
    restUntilActed(button("BtnWWW"));
    EXPECT_EQ(webOpenerShown, 2);
    EXPECT_TRUE(panel->isVisible());
    panel->hide();
}

TEST_F(KTypeTest, TheStepperShowsAndWritesDelaySecondsWithinOneToTen)
{
    expectTheStepperShowsOneUntilTheFirstShow();

    writeDelay(10);
    panel->FormShow();
    EXPECT_EQ(panel->timePanel()->text(), "10");
    click("btnUpTime");
    EXPECT_EQ(panel->timePanel()->text(), "10");
    click("BtnDownTime");
    EXPECT_EQ(panel->timePanel()->text(), "9");
    EXPECT_EQ(settings->readInteger("Keyboard", "Delay Click", 0), 9);
}

// The "Delay Click" box of this panel works by click only: resting on it does nothing.
TEST_F(KTypeTest, TheDelayClickBoxWorksByClickOnly)
{
    CheckRadioBox* box = panel->modeBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->objectName(), "RadioDelay");
    EXPECT_EQ(box->caption(), "Delay Click");
    EXPECT_TRUE(box->checked());
    EXPECT_EQ(panel->tagOf(box), "");
    enter(box);
    panel->TimerClickTimer();
    panel->TimerClickTimer();
    EXPECT_TRUE(box->checked());
    test::pressAndRelease(box);
    leave(box);
    EXPECT_FALSE(box->checked());

    expectOnlyAClickActs("Btn25", tap(0x41, 30));
}

// --- The panel itself --------------------------------------------------------------------------

TEST_F(KTypeTest, ControlsSitAtTheirPlacesWithTheirCaptionsAndShapes)
{
    using S = ShapeButton;
    const test::Place places[] = {
        {"BtnBackspc", {424, 27, 89, 30}, "Backspace", S::RoundRect, S::Highlight},
        {"BtnTab", {8, 59, 49, 30}, "TAB", S::RoundRect, S::Highlight},
        {"BtnEnter", {445, 59, 65, 70}, "Enter", S::RoundRect, S::Highlight},
        {"BtnCaplock", {8, 91, 73, 30}, "Caplock", S::RoundRect, S::Highlight},
        {"BtnSHift", {8, 123, 49, 31}, "Shift", S::RoundRect, S::Highlight},
        {"BtnSpc", {445, 132, 65, 20}, "Space Bar", S::RoundRect, S::Highlight},
        {"BtnInsert", {528, 32, 41, 23}, "Insert", S::RoundRect, S::Highlight},
        {"BtnHome", {576, 32, 41, 23}, "Home", S::RoundRect, S::Highlight},
        {"BtnDel", {528, 56, 41, 23}, "Delete", S::RoundRect, S::Highlight},
        {"btnEnd", {576, 56, 41, 23}, "End", S::RoundRect, S::Highlight},
        {"BtnPgup", {528, 80, 41, 23}, "PgUp", S::RoundRect, S::Highlight},
        {"BtnPgdn", {576, 80, 41, 23}, "PgDn", S::RoundRect, S::Highlight},
        {"BtnCtrlL", {528, 108, 41, 20}, "Ctrl", S::RoundRect, S::Highlight},
        {"BtnALTL", {576, 108, 41, 20}, "Alt", S::RoundRect, S::Highlight},
        {"BtnCopy", {520, 133, 33, 18}, "Copy", S::RoundRect, S::Raised},
        {"BtnCut", {555, 133, 33, 18}, "Cut", S::RoundRect, S::Raised},
        {"BtnPate", {589, 133, 33, 18}, "Pate", S::RoundRect, S::Raised},
        {"BtnRoll", {648, 2, 59, 17}, "RollDown", S::Rectangle, S::Highlight},
        {"BtnChangeFont", {624, 30, 81, 17}, "EN/TH", S::RoundRect, S::Highlight},
        {"BtnWWW", {640, 56, 49, 18}, "WWW", S::RoundRect, S::Raised},
        {"BtnClose", {624, 88, 81, 17}, "ปิด", S::RoundRect, S::Highlight},
        {"BtnDownTime", {624, 104, 17, 17}, "<", S::RoundRect, S::Highlight},
        {"btnUpTime", {688, 104, 17, 17}, " >", S::RoundRect, S::Highlight},
    };
    ASSERT_NO_FATAL_FAILURE(expectPlaces(places, [](const test::Place&, const ShapeButton& b) {
        EXPECT_EQ(b.roundRectBias(), 25);
    }));
    // The character keys: four rows from y 27, 32 pixels apart, no caption.
    for (int n = 0; n < 48; ++n) {
        SCOPED_TRACE("Btn" + std::to_string(n));
        const int row = n <= 12 ? 0 : n <= 24 ? 1 : n <= 35 ? 2 : 3;
        const int first[] = {0, 13, 25, 36};
        const int left[] = {8, 56, 80, 56};
        ShapeButton* b = button("Btn" + std::to_string(n));
        EXPECT_EQ(b->geometry(), QRect(left[row] + 32 * (n - first[row]), 27 + 32 * row, 33, 30));
        EXPECT_EQ(b->caption(), "");
        EXPECT_FALSE(b->glyph().isNull());
    }
    EXPECT_EQ(panel->timePanel()->geometry(), QRect(656, 104, 21, 17));
    EXPECT_EQ(panel->modeBox()->pos(), QPoint(624, 135));
    EXPECT_EQ(panel->labelHead()->text(), "Typing Keyboard");
    EXPECT_EQ(panel->findChild<QWidget*>("BevelTop")->geometry(), QRect(8, 4, 697, 14));
}

// The box's caption shows its whole text inside the frame too.
TEST_F(KTypeTest, TheTitleTheDelayLabelAndTheBoxShowTheirWholeText)
{
    expectTitleAndDelayLabelWhole(QRect(352, 4, 80, 14), "Time Delay", QPoint(637, 120));
    const CheckRadioBox* box = panel->modeBox();
    EXPECT_LE(box->sizeHint().width(), box->width());
    EXPECT_LE(box->geometry().right(), panel->width() - 3);
}

// The pictures are the full keyboard's, except that the comma and full-stop keys show only
// the less-than and greater-than signs on their English half.
TEST_F(KTypeTest, KeyPicturesAreTheFullKeyboardsButForTheCommaAndFullStopKeys)
{
    for (int n = 0; n < 48; ++n) {
        SCOPED_TRACE("Btn" + std::to_string(n));
        const KeyLegends full = kCharKeys[n].legends;
        const KeyLegends own = ktype::charKeyLegends(n);
        EXPECT_STREQ(own.enUpper, full.enUpper);
        EXPECT_STREQ(own.enLower, n == 44 || n == 45 ? "" : full.enLower);
        EXPECT_STREQ(own.thUpper, full.thUpper);
        EXPECT_STREQ(own.thLower, full.thLower);
        const QImage drawn = button("Btn" + std::to_string(n))->glyph().toImage();
        EXPECT_EQ(drawn, drawKeyPicture(own, kKeyPictureSize, drawn.devicePixelRatio()).toImage());
    }
    EXPECT_STREQ(ktype::charKeyLegends(44).enUpper, "<");
    EXPECT_STREQ(ktype::charKeyLegends(45).enUpper, ">");
}

}  // namespace
}  // namespace dwell
