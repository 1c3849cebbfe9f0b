// The function keyboard built for real (offscreen), driven by enter, click, leave and tick,
// with what it does read from a RecordingPlatform and the recorded message boxes.

#include "KeyboardFixture.h"

#include "keyboards/Kfunction.h"
#include "kit/BackgroundRequests.h"
#include "kit/FadingLabel.h"
#include "kit/QtColors.h"
#include "kit/TextPanel.h"
#include "platform/RecordingPlatform.h"
#include "platform/UsKeyboard.h"

#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dwell {
namespace {

using Strings = std::vector<std::string>;

using test::Events;
using test::bothChannels;
using test::setVolume;
using test::tap;
using test::withCtrl;
using test::operator+;

std::string shownLevel(const TextPanel* volume)
{
    return volume->text().remove(QLatin1Char('\n')).toStdString();
}

class KfunctionTest : public test::KeyboardFixture<TFormKfunction, test::EffectWatchingPlatform> {
protected:
    // A click, and whatever it handed to another thread done, the pointer still on it.
    void clickAndFinish(const std::string& name)
    {
        ShapeButton* b = button(name);
        enter(b);
        emit b->clicked();
        finishBackgroundWork();
        leave(b);
    }
    // PanelVolume's text on one line.
    std::string volumeShown() const { return shownLevel(panel->panelVolume()); }
    std::vector<std::string> volumeWrites() const
    {
        std::vector<std::string> writes;
        for (const std::string& call : platform.calls())
            if (call.starts_with("waveOutSetVolume"))
                writes.push_back(call);
        return writes;
    }
};

constexpr TColor Y = color::clYellow, R = color::clRed;

const std::string kShutdownBox = "Information: ShutDown: Are you sure?";
const std::string kRestartBox = "Information: Reboot: Are you sure?";

TEST_F(KfunctionTest, RestingOnF1SendsItOncePerDelayUntilThePointerLeaves)
{
    writeDelay(2);
    panel->FormShow();
    ShapeButton* f1 = button("btnF1");
    enter(f1);
    for (int tick = 0; tick < 4; ++tick)
        panel->TimerClickTimer();
    leave(f1);
    panel->TimerClickTimer();
    EXPECT_EQ(platform.keyEvents(), tap(0x70, 0x3b) + tap(0x70, 0x3b));
}

// --- Volume ------------------------------------------------------------------------------------

enum Press { Up, Dn };

struct VolumeCase {
    const char* name;
    std::optional<uint32_t> device;  // the device's volume; nullopt: it cannot be read
    std::vector<Press> presses;
    std::string shown;  // PanelVolume after the presses
    Strings writes;     // every volume written, in order
    // Set between the presses: what another mixer does, or the device becoming unreadable.
    std::optional<uint32_t> deviceAfterFirstPress = std::nullopt;
    bool unreadableAfterFirstPress = false;
};

void PrintTo(const VolumeCase& c, std::ostream* os)
{
    *os << c.name;
}

Strings volumes(std::initializer_list<uint32_t> values)
{
    Strings out;
    for (uint32_t v : values)
        out.push_back(setVolume(v));
    return out;
}

// Twenty Dn from full: 95, 90, ... 0, and once more 0.
Strings fromFullDownToZeroAndOnce()
{
    Strings writes;
    for (int level = 95; level >= 0; level -= 5)
        writes.push_back(setVolume(bothChannels(kfunction::levelToWave(level))));
    writes.push_back(setVolume(0));
    return writes;
}

// clang-format off
const VolumeCase kVolumeCases[] = {
    {"From50UpIs55",               bothChannels(0x8000), {Up},         "55%",  volumes({bothChannels(0x8ccc)})},
    {"From50DnIs45",               bothChannels(0x8000), {Dn},         "45%",  volumes({bothChannels(0x7333)})},
    {"From37StepsByFiveEitherWay", bothChannels(0x5eb8), {Up, Dn, Dn}, "32%",
     volumes({bothChannels(0x6b85), bothChannels(0x5eb8), bothChannels(0x51eb)})},
    {"TwentyDnFromFullReachZeroAndADnMoreStaysThere", 0xffffffff, std::vector<Press>(21, Dn), "0%",
     fromFullDownToZeroAndOnce()},
    {"UpAtFullStaysFull",          0xffffffff,           {Up},         "100%", volumes({0xffffffff})},
    // Each step starts from what was written before: a level that read back one less
    // would step 0, 5, 9, 14.
    {"ReadBackGivesTheSamePercentage", 0,                {Up, Up, Up}, "15%",
     volumes({bothChannels(0x0ccd), bothChannels(0x199a), bothChannels(0x2666)})},
    // Another mixer sets 20 % after the first Up.
    {"AChangeMadeInAnotherMixerCounts", bothChannels(0x8000), {Up, Up}, "25%",
     volumes({bothChannels(0x8ccc), bothChannels(0x4000)}), bothChannels(0x3333)},
    // A level that cannot be read is unknown: nothing is stepped from a guess, nothing
    // written, and the box says "--".
    {"ADeviceThatBecomesUnreadableIsNotSet", bothChannels(0x8000), {Up, Up}, "--",
     volumes({bothChannels(0x8ccc)}), std::nullopt, true},
    {"ADeviceNeverReadIsNeverSet", std::nullopt,         {Dn, Up},     "--",   {}},
    // Each channel moves from its own level (left 50, right 30); the box shows the left.
    {"TheBalanceStays",            0x4ccd8000,           {Up},         "55%",  volumes({0x59998ccc})},
};
// clang-format on

class KfunctionVolume : public test::PanelFixture<>,
                        public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(KfunctionVolume, UpAndDnStepFromTheDevicesLevel)
{
    const VolumeCase& c = GetParam();
    platform.volumeReadable = c.device.has_value();
    platform.volume = c.device.value_or(0x12341234);
    TFormKfunction panel(context(), {});
    panel.FormShow();
    finishBackgroundWork();
    platform.clear();
    for (size_t i = 0; i < c.presses.size(); ++i) {
        clickOn(panel.button(c.presses[i] == Up ? "BtnUpV" : "BtnDownV"));
        finishBackgroundWork();
        if (i == 0 && c.deviceAfterFirstPress)
            platform.volume = *c.deviceAfterFirstPress;
        if (i == 0 && c.unreadableAfterFirstPress)
            platform.volumeReadable = false;
    }
    EXPECT_EQ(shownLevel(panel.panelVolume()), c.shown);
    Strings writes;
    for (const std::string& call : platform.calls())
        if (call.starts_with("waveOutSetVolume"))
            writes.push_back(call);
    EXPECT_EQ(writes, c.writes);
    EXPECT_EQ(panel.LeftVolume(), c.shown == kfunction::kVolumeUnknown
                                      ? std::nullopt
                                      : std::optional<int>(std::stoi(c.shown)));
}

INSTANTIATE_TEST_SUITE_P(Steps, KfunctionVolume, ::testing::ValuesIn(kVolumeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KfunctionVolumeScale, EveryLevelReadsBackAsItself)
{
    for (int level = 0; level <= 100; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(kfunction::waveToLevel(kfunction::levelToWave(level)), level);
    }
    EXPECT_EQ(kfunction::levelToWave(100), 0xffff);
    EXPECT_EQ(kfunction::levelToWave(0), 0);
    EXPECT_EQ(kfunction::waveToLevel(0x7fff), 50);
}

TEST_F(KfunctionTest, NothingIsWrittenWhenThePanelIsCreatedShownOrDestroyed)
{
    platform.volume = bothChannels(0x5eb8);  // 37 %
    auto fresh = std::make_unique<TFormKfunction>(context(), [] {});
    fresh->show();
    finishBackgroundWork();
    EXPECT_EQ(shownLevel(fresh->panelVolume()), "37%") << "the device's level at the show";
    fresh->hide();
    fresh.reset();
    panel.reset();
    EXPECT_TRUE(volumeWrites().empty());
    for (const std::string& call : platform.calls())
        EXPECT_EQ(call, "waveOutGetVolume()");
}

TEST_F(KfunctionTest, EachShowReadsTheDevicesLevelAgain)
{
    EXPECT_EQ(volumeShown(), "50%");
    platform.volume = bothChannels(0x3333);
    panel->show();
    finishBackgroundWork();
    EXPECT_EQ(volumeShown(), "20%");
    panel->hide();
    // A show whose read fails: the level is unknown again.
    platform.volumeReadable = false;
    panel->show();
    finishBackgroundWork();
    EXPECT_EQ(volumeShown(), kfunction::kVolumeUnknown);
    panel->hide();
}

// The panel is made at every start of tapdeck: making it must not reach the sound server
// (nor load its library), only its first show does.
TEST_F(KfunctionTest, CreationAsksTheSoundServerNothingAndShowsTheLevelUnknown)
{
    auto fresh = std::make_unique<TFormKfunction>(context(), [] {});
    EXPECT_EQ(platform.queuedWork(), 0u);
    EXPECT_TRUE(platform.calls().empty());
    EXPECT_EQ(shownLevel(fresh->panelVolume()), kfunction::kVolumeUnknown);
}

// --- CD door -----------------------------------------------------------------------------------

struct DoorCase {
    const char* name;
    const char* call;
};

TEST_F(KfunctionTest, ADoorFailureShowsTheSystemsTextOncePerPressByClickAndByDelayClick)
{
    platform.cdError = "No medium found";
    const std::string box = "Dwellpad: No medium found";
    for (const DoorCase& door : {DoorCase{"BtnOpenCD", "CdDoorCommand(open)"},
                                 DoorCase{"BtnCloseCD", "CdDoorCommand(close)"}}) {
        SCOPED_TRACE(door.name);
        platform.clear();
        messages.shown.clear();
        ShapeButton* b = button(door.name);
        click(door.name);
        finishBackgroundWork();
        EXPECT_EQ(messages.shown, Strings{box});
        // Resting: one press and one box, however long the pointer stays, until it leaves
        // and comes back.
        enter(b);
        for (int tick = 0; tick < 3; ++tick) {
            panel->TimerClickTimer();
            finishBackgroundWork();
        }
        EXPECT_EQ(messages.shown, (Strings{box, box}));
        leave(b);
        restUntilActed(b);
        finishBackgroundWork();
        leave(b);
        EXPECT_EQ(messages.shown, (Strings{box, box, box}));
        EXPECT_EQ(platform.calls(), (Events{door.call, door.call, door.call}));
    }
}

// --- Shut down and restart ---------------------------------------------------------------------

struct QuestionCase {
    const char* name;
    const char* button;
    bool answer;
    std::string box;
    Events calls;
};

void PrintTo(const QuestionCase& c, std::ostream* os)
{
    *os << c.name;
}

const QuestionCase kQuestionCases[] = {
    {"ShutdownOkPowersOff", "BtnShutdown", true, kShutdownBox, {"ExitWindowsEx(1)"}},
    {"ShutdownCancelDoesNothing", "BtnShutdown", false, kShutdownBox, {}},
    {"RestartOkReboots", "BtnRestart", true, kRestartBox, {"ExitWindowsEx(2)"}},
    {"RestartCancelDoesNothing", "BtnRestart", false, kRestartBox, {}},
};

class KfunctionQuestion : public KfunctionTest,
                          public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(KfunctionQuestion, AClickAsksAndOnlyOkAsksTheSystem)
{
    const QuestionCase& c = GetParam();
    messages.answer = c.answer;
    ShapeButton* b = button(c.button);
    enter(b);
    emit b->clicked();
    finishBackgroundWork();
    EXPECT_EQ(messages.shown, Strings{c.box});
    EXPECT_EQ(platform.calls(), c.calls);
    EXPECT_EQ(b->color(), color::clRed) << "red until the pointer leaves";
    leave(b);
    EXPECT_EQ(b->color(), color::clInfoBk);
}

TEST_P(KfunctionQuestion, RestingAsksOnceWhileTheQuestionIsOpenAndUntilThePointerLeaves)
{
    const QuestionCase& c = GetParam();
    messages.answer = c.answer;
    ShapeButton* b = button(c.button);
    // The pointer stays on the button while the question is open.
    messages.onBox = [this] {
        panel->TimerClickTimer();
        panel->TimerClickTimer();
    };
    restUntilActed(b);
    panel->TimerClickTimer();
    panel->TimerClickTimer();
    finishBackgroundWork();
    EXPECT_EQ(messages.shown, Strings{c.box});
    EXPECT_EQ(platform.calls(), c.calls);
}

INSTANTIATE_TEST_SUITE_P(Answers, KfunctionQuestion, ::testing::ValuesIn(kQuestionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Waiting on the world outside ----------------------------------------------------------------
// The sound server, the drive and the login manager are asked off the user-interface thread.
// The recorder only queues that work: left queued, it plays a server that hangs.

TEST_F(KfunctionTest, KeysTypeWhileTheSoundServerHangsAndTheBoxSaysTheLevelIsUnknown)
{
    auto fresh = std::make_unique<TFormKfunction>(context(), [] {});
    fresh->FormShow();  // its read hangs
    clickOn(fresh->button("BtnF5"));
    EXPECT_EQ(platform.keyEvents(), tap(0x74, 0x3f)) << "F5 waited for the sound server";
    EXPECT_EQ(shownLevel(fresh->panelVolume()), kfunction::kVolumeUnknown);
    // Up while the read still waits starts nothing beside it; it follows the read.
    clickOn(fresh->button("BtnUpV"));
    EXPECT_EQ(platform.queuedWork(), 1u);
    platform.runQueuedWork();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(shownLevel(fresh->panelVolume()), "50%") << "the read's answer";
    EXPECT_TRUE(volumeWrites().empty());
    finishBackgroundWork();
    EXPECT_EQ(shownLevel(fresh->panelVolume()), "55%");
    EXPECT_EQ(volumeWrites(), Strings{setVolume(bothChannels(0x8ccc))});
}

TEST_F(KfunctionTest, WhileAStepWaitsOneMorePressFollowsAndTheRestAreRefused)
{
    ShapeButton* up = button("BtnUpV");
    enter(up);
    for (int tick = 0; tick < 4; ++tick)
        panel->TimerClickTimer();  // Up repeats by rest
    EXPECT_EQ(platform.queuedWork(), 1u) << "two steps at once";
    finishBackgroundWork();
    leave(up);
    EXPECT_EQ(volumeWrites(),
              (Strings{setVolume(bothChannels(0x8ccc)), setVolume(bothChannels(0x9999))}));
    EXPECT_EQ(volumeShown(), "60%");
}

TEST_F(KfunctionTest, AStepGivenUpAtItsLimitLeavesTheLevelUnknown)
{
    click("BtnUpV");
    panel->requests().expireOverdue(BackgroundRequests::Clock::now() + limits::kSoundServer
                                    + BackgroundRequests::kGrace);
    EXPECT_EQ(volumeShown(), kfunction::kVolumeUnknown);
    EXPECT_TRUE(messages.shown.empty()) << "the volume says so in its own box, not a message box";
    // The late answer is dropped: what the device holds now is not known here.
    finishBackgroundWork();
    EXPECT_EQ(volumeShown(), kfunction::kVolumeUnknown);
}

struct EndFailureCase {
    const char* name;
    const char* button;
    std::string refusal;  // what the login manager answers; empty: accepted
    bool hangs;           // no answer at all: given up at the limit
    Strings boxes;
};

void PrintTo(const EndFailureCase& c, std::ostream* os)
{
    *os << c.name;
}

// clang-format off
const EndFailureCase kEndFailureCases[] = {
    {"AcceptedSaysNothingMore", "BtnShutdown", "", false, {kShutdownBox}},
    {"ARefusedShutdownSaysWhy", "BtnShutdown", "Access denied", false,
     {kShutdownBox, "Dwellpad: Cannot shut down: Access denied."}},
    {"ARefusedRestartSaysWhyWithOneFullStop", "BtnRestart", "Interactive authentication required.",
     false, {kRestartBox, "Dwellpad: Cannot restart: Interactive authentication required."}},
    {"NoAnswerSaysSoAtTheLimit", "BtnShutdown", "", true,
     {kShutdownBox, "Dwellpad: Cannot shut down: no answer within 25 seconds."}},
};
// clang-format on

class KfunctionEndFailure : public KfunctionTest,
                            public ::testing::WithParamInterface<EndFailureCase> {};

TEST_P(KfunctionEndFailure, AFailureOrNoAnswerSaysSoInTheErrorBox)
{
    const EndFailureCase& c = GetParam();
    messages.answer = true;
    platform.exitWindowsError = c.refusal;
    click(c.button);
    if (c.hangs) {
        panel->requests().expireOverdue(BackgroundRequests::Clock::now() + limits::kLoginManager
                                        + BackgroundRequests::kGrace);
    } else {
        finishBackgroundWork();
    }
    EXPECT_EQ(messages.shown, c.boxes);
}

INSTANTIATE_TEST_SUITE_P(Answers, KfunctionEndFailure, ::testing::ValuesIn(kEndFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KfunctionTest, WhileTheLoginManagerWaitsShutDownAndRestartAskNothing)
{
    messages.answer = true;
    click("BtnShutdown");
    click("BtnRestart");
    click("BtnShutdown");
    EXPECT_EQ(messages.shown, Strings{kShutdownBox}) << "a question whose OK could only be refused";
    EXPECT_EQ(platform.queuedWork(), 1u);
    finishBackgroundWork();
    EXPECT_EQ(platform.calls(), Events{"ExitWindowsEx(1)"});
    click("BtnRestart");
    EXPECT_EQ(messages.shown, (Strings{kShutdownBox, kRestartBox}));
}

TEST_F(KfunctionTest, AnAnswerThatShowsABoxWaitsUntilTheOpenBoxIsAnswered)
{
    platform.cdError = "No medium found";
    click("BtnOpenCD");
    // The door's answer arrives while the question is open.
    Strings whileAsked;
    messages.onBox = [&, first = true]() mutable {
        if (!first)
            return;
        first = false;
        finishBackgroundWork();
        whileAsked = messages.shown;
    };
    click("BtnShutdown");
    EXPECT_EQ(whileAsked, Strings{kShutdownBox}) << "a box opened on top of the question";
    EXPECT_TRUE(QTest::qWaitFor([&] { return messages.shown.size() == 2; }, 5000));
    EXPECT_EQ(messages.shown, (Strings{kShutdownBox, "Dwellpad: No medium found"}));
}

TEST_F(KfunctionTest, APanelGoneWhileItsRequestWaitsGetsNoAnswer)
{
    platform.cdError = "No medium found";
    click("BtnOpenCD");
    panel.reset();
    finishBackgroundWork();
    EXPECT_EQ(platform.calls(), Events{"CdDoorCommand(open)"});
    EXPECT_TRUE(messages.shown.empty());
}

// --- Roll, close, web-site opener, stepper, mode box --------------------------------------------

TEST_F(KfunctionTest, RollingDocksThePanelAtTheBottomOfTheScreen)
{
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    ShapeButton* roll = button("BtnRoll");
    EXPECT_EQ(panel->geometry(), QRect(-1, 462, 796, 110));
    click("BtnRoll");
    EXPECT_EQ(roll->caption(), "RollUp");
    EXPECT_EQ(panel->geometry(), QRect(0, screenHeight - 45, 796, 20));
    restUntilActed(roll);
    EXPECT_EQ(roll->caption(), "RollDown");
    EXPECT_EQ(panel->geometry(), QRect(0, screenHeight - 135, 796, 110));
}

TEST_F(KfunctionTest, ClosingWhileRolledShowsRolledAgain)
{
    panel->show();
    click("BtnRoll");
    click("BtnClose");
    EXPECT_TRUE(panel->isHidden());
    panel->show();
    EXPECT_EQ(button("BtnRoll")->caption(), "RollUp");
    EXPECT_EQ(panel->height(), 20);
    panel->hide();
}

TEST_F(KfunctionTest, CloseHidesThePanelByClickAndByDelayClick)
{
    panel->show();
    click("BtnClose");
    EXPECT_TRUE(panel->isHidden());
    panel->show();
    restUntilActed(button("BtnClose"));
    EXPECT_TRUE(panel->isHidden());
}

TEST_F(KfunctionTest, WwwShowsTheWebSiteOpenerByClickAndByDelayClick)
{
    click("BtnWWW");
    restUntilActed(button("BtnWWW"));
    EXPECT_EQ(webOpenerShown, 2);
}

TEST_F(KfunctionTest, TheStepperDoesNothingAtItsLimits)
{
    writeDelay(10);
    panel->FormShow();
    restUntilActed(button("btnUpTime"));
    EXPECT_EQ(button("btnUpTime")->color(), color::clAqua) << "not even red";
    EXPECT_EQ(panel->timePanel()->text(), "10");
    leave(button("btnUpTime"));
    writeDelay(1);
    panel->FormShow();
    restUntilActed(button("BtnDownTime"));
    EXPECT_EQ(button("BtnDownTime")->color(), color::clAqua);
    EXPECT_EQ(readFile(), "[Keyboard]\nDelay Click=1\n");
    click("btnUpTime");
    EXPECT_EQ(panel->timePanel()->text(), "2");
    EXPECT_EQ(settings->readInteger("Keyboard", "Delay Click", 0), 2);
}

TEST_F(KfunctionTest, TheModeBoxWorksByClickOnlyAndUncheckedStopsTheDelayClick)
{
    CheckRadioBox* box = panel->modeBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(panel->tagOf(box).empty());
    emit box->entered();
    panel->TimerClickTimer();
    EXPECT_TRUE(box->checked());
    emit box->left();
    box->setChecked(false);
    expectOnlyAClickActs("btnF1", tap(0x70, 0x3b));
}

// --- The panel itself ----------------------------------------------------------------------

TEST_F(KfunctionTest, ButtonsSitAtTheirPlacesWithTheirCaptionsAndShapes)
{
    using S = ShapeButton;
    const test::Place places[] = {
        {"BtnESC", {8, 22, 33, 23}, "Esc", S::RoundRect, S::Highlight},
        {"btnF1", {56, 23, 29, 22}, "F1", S::Ellipse, S::Raised},
        {"BtnF4", {156, 23, 29, 22}, "F4", S::Ellipse, S::Raised},
        {"BtnF5", {192, 23, 26, 22}, "F5", S::Ellipse, S::Raised},
        {"BtnF6", {224, 23, 29, 22}, "F6", S::Ellipse, S::Raised},
        {"BtnF12", {432, 23, 29, 22}, "F12", S::Ellipse, S::Raised},
        {"BtnPrtsc", {488, 24, 41, 23}, "PrtScn", S::RoundRect, S::Highlight},
        {"BtnScroll", {536, 24, 41, 23}, "Scroll", S::RoundRect, S::Highlight},
        {"BtnInsert", {584, 24, 41, 23}, "Insert", S::RoundRect, S::Highlight},
        {"BtnHome", {632, 24, 41, 23}, "Home", S::RoundRect, S::Highlight},
        {"BtnPgup", {680, 24, 41, 23}, "PgUp", S::RoundRect, S::Highlight},
        {"BtnDel", {584, 53, 41, 23}, "Delete", S::RoundRect, S::Highlight},
        {"btnEnd", {632, 53, 41, 23}, "End", S::RoundRect, S::Highlight},
        {"BtnPgdn", {680, 53, 41, 23}, "PgDn", S::RoundRect, S::Highlight},
        {"BtnUp", {512, 53, 33, 25}, "", S::RoundRect, S::Highlight},
        {"BtnLeft", {480, 77, 33, 25}, "", S::RoundRect, S::Highlight},
        {"BtnDown", {512, 77, 33, 25}, "", S::RoundRect, S::Highlight},
        {"BtnRight", {544, 77, 33, 25}, "", S::RoundRect, S::Highlight},
        {"BtnEnter", {584, 80, 88, 20}, "Enter", S::RoundRect, S::Highlight},
        {"BtnStartmenu", {8, 77, 65, 24}, "Start Menu", S::RoundRect, S::Highlight},
        {"BtnShutdown", {96, 67, 65, 18}, "Shut down", S::RoundRect, S::Highlight},
        {"BtnRestart", {96, 86, 65, 18}, "Restart", S::RoundRect, S::Highlight},
        {"BtnOpenCD", {192, 67, 41, 18}, "Open", S::RoundRect, S::Raised},
        {"BtnCloseCD", {192, 86, 41, 19}, "Close", S::RoundRect, S::Raised},
        {"BtnUpV", {256, 67, 25, 18}, "Up", S::RoundRect, S::Raised},
        {"BtnDownV", {256, 86, 25, 18}, "Dn", S::RoundRect, S::Raised},
        {"BtnCopy", {352, 51, 41, 18}, "Copy", S::RoundRect, S::Raised},
        {"BtnCut", {352, 70, 41, 18}, "Cut", S::RoundRect, S::Raised},
        {"BtnPate", {352, 89, 41, 18}, "Pate", S::RoundRect, S::Raised},
        {"BtnDownTime", {408, 51, 17, 17}, "<", S::RoundRect, S::Highlight},
        {"btnUpTime", {448, 51, 17, 17}, " >", S::RoundRect, S::Highlight},
        {"BtnWWW", {404, 89, 65, 18}, "WWW", S::RoundRect, S::Raised},
        {"BtnRoll", {731, 2, 59, 17}, "RollDown", S::Rectangle, S::Highlight},
        {"BtnClose", {728, 53, 57, 22}, "ปิด", S::RoundRect, S::Highlight},
    };
    // Only the arrows show a picture.
    ASSERT_NO_FATAL_FAILURE(expectPlaces(places, [](const test::Place& p, const ShapeButton& b) {
        const bool arrow =
            QString(p.name).contains(QRegularExpression("^Btn(Up|Down|Left|Right)$"));
        EXPECT_EQ(!b.glyph().isNull(), arrow);
    }));
    // Only Print Screen and Scroll Lock have a tool tip.
    for (ShapeButton* b : panel->findChildren<ShapeButton*>()) {
        SCOPED_TRACE(b->objectName().toStdString());
        const QString name = b->objectName();
        EXPECT_EQ(b->toolTip(), name == "BtnPrtsc"    ? "Print Screen"
                                : name == "BtnScroll" ? "Scroll Lock"
                                                      : "");
    }
    EXPECT_EQ(panel->timePanel()->geometry(), QRect(428, 51, 17, 17));
    EXPECT_EQ(panel->panelVolume()->geometry(), QRect(288, 67, 25, 35));
    // Wider than it was drawn, to show its whole text in a sans-serif face, between Enter and
    // the panel's frame.
    const QRect mode = panel->modeBox()->geometry();
    EXPECT_EQ(mode, QRect(676, 83, 116, 17));
    EXPECT_EQ(panel->modeBox()->caption(), "Delay Click Mode");
    EXPECT_LE(panel->modeBox()->sizeHint().width(), mode.width());
    EXPECT_GT(mode.left(), button("BtnEnter")->geometry().right());
    EXPECT_LE(mode.right(), panel->width() - 3);
}

struct LabelCase {
    const char* name;
    QPoint place;
    const char* text;
};

// The labels are red and show their whole text; the volume box shows 100 % whole too.
TEST_F(KfunctionTest, TheRedLabelsSitAtTheirPlacesAndShowTheirWholeText)
{
    const LabelCase labels[] = {
        {"Label3", {88, 49}, "ShutDown Mode"},
        {"Label1", {190, 49}, "CD ROM"},
        {"Label4", {262, 49}, "VOLUME"},
        {"Label5", {334, 49}, "E"},
        {"Label6", {334, 63}, "D"},
        {"Label7", {336, 76}, "I"},
        {"Label8", {334, 89}, "T"},
        {"Label2", {408, 67}, "Time Delay"},
    };
    for (const LabelCase& l : labels) {
        SCOPED_TRACE(l.name);
        auto* label = panel->findChild<QLabel*>(l.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->pos(), l.place);
        EXPECT_EQ(label->text(), QString::fromUtf8(l.text));
        EXPECT_EQ(label->palette().color(QPalette::WindowText), toQColor(color::clRed));
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
    }
    // The level above the "%" sign, both whole inside the box's sunken edge.
    TextPanel* volume = panel->panelVolume();
    const QRect inside = volume->rect().adjusted(1, 1, -1, -1);
    const QRect text = volume->fontMetrics().boundingRect(inside, Qt::AlignCenter, "100\n%");
    EXPECT_TRUE(inside.contains(text)) << text.width() << " x " << text.height();
}

}  // namespace
}  // namespace dwell
