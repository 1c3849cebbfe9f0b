// The delay-click binding every panel shares: enter, leave, click and tick on a real panel.

#include "../kit/PanelFixture.h"

#include "delayclick/DwellPanel.h"
#include "platform/RecordingPlatform.h"
#include "settings/Settings.h"

#include <QCursor>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace dwell {
namespace {

void writeDelayValue(const std::string& path, const std::string& value)
{
    std::ofstream(path) << "[Keyboard]\nDelay Click=" << value << "\n";
}

// A panel with two ordinary buttons, a state-coloured one, the mode box and the stepper.
class DwellPanelTest : public test::PanelFixture<> {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        makePanel();
    }
    void TearDown() override { panel.reset(); }

    void makePanel()
    {
        panel = std::make_unique<DwellPanel>(context(), QStringLiteral("Test"), QSize(300, 100),
                                             color::clSkyBlue, DwellPanel::WindowKind::ToolNoFocus);
        a = panel->addButton("BtnA", {0, 0, 40, 20}, QStringLiteral("A"), color::clWhite);
        b = panel->addButton("BtnB", {50, 0, 40, 20}, QStringLiteral("B"), color::clInfoBk);
        shift =
            panel->addButton("BtnShift", {100, 0, 40, 20}, QStringLiteral("Shift"), color::clLime);
        down =
            panel->addButton("BtnDownTime", {0, 40, 20, 20}, QStringLiteral("<"), color::clYellow);
        up = panel->addButton("btnUpTime", {60, 40, 20, 20}, QStringLiteral(" >"), color::clYellow);
        time = new TextPanel(panel.get());
        box =
            panel->addModeBox("RadioDelay", {100, 40, 150, 17}, QStringLiteral("Delay Click Mode"));

        panel->bind(
            a, "kA", color::clWhite, [this] { log += "clickA "; }, [this] { log += "delayA "; },
            DwellPanel::kRedOnDelay);
        panel->bind(
            b, "kB", color::clInfoBk, [this] { log += "clickB "; }, [this] { log += "delayB "; },
            DwellPanel::kNoFeedback);
        panel->bind(
            shift, "shift", color::clLime, nullptr, [this] { log += "delayShift "; },
            DwellPanel::kNoFeedback, DwellPanel::Hover::KeepColor);
        panel->bindModeBox(box, true);
        panel->bindStepper(down, time, up);
        panel->FormShow();
    }

    // Ticks n times; returns the ticks (1-based) at which the log grew.
    std::vector<int> tick(int n)
    {
        std::vector<int> at;
        for (int i = 1; i <= n; ++i) {
            const size_t before = log.size();
            panel->TimerClickTimer();
            if (log.size() != before)
                at.push_back(i);
        }
        return at;
    }

    std::unique_ptr<DwellPanel> panel;
    ShapeButton *a = nullptr, *b = nullptr, *shift = nullptr, *down = nullptr, *up = nullptr;
    TextPanel* time = nullptr;
    CheckRadioBox* box = nullptr;
    std::string log;
};

TEST_F(DwellPanelTest, RestingFiveSecondsActsAtTheFifthTickAndEveryFiveAfter)
{
    emit a->entered();
    EXPECT_EQ(tick(15), (std::vector<int>{5, 10, 15}));
    EXPECT_EQ(log, "delayA delayA delayA ");
}

TEST_F(DwellPanelTest, LeavingBeforeTheDelayActivatesNothing)
{
    emit a->entered();
    tick(4);
    emit a->left();
    EXPECT_TRUE(tick(10).empty());
    // Re-entering starts the full delay again.
    emit a->entered();
    EXPECT_EQ(tick(5), std::vector<int>{5});
}

TEST_F(DwellPanelTest, EnterPaintsAndStartsTheTimerLeaveRestoresAndStopsIt)
{
    EXPECT_FALSE(panel->timerClick()->isActive());
    EXPECT_EQ(panel->timerClick()->interval(), 1000);
    EXPECT_EQ(panel->timerClick()->timerType(), Qt::PreciseTimer);
    emit a->entered();
    EXPECT_EQ(a->color(), color::clYellow);
    EXPECT_TRUE(panel->timerClick()->isActive());
    EXPECT_EQ(panel->delayClick().hoverTag(), "kA");
    tick(5);
    EXPECT_EQ(a->color(), color::clRed);  // red stays while the pointer does
    emit a->left();
    EXPECT_EQ(a->color(), color::clWhite);
    EXPECT_FALSE(panel->timerClick()->isActive());
    EXPECT_EQ(panel->delayClick().hoverTag(), "");
}

TEST_F(DwellPanelTest, AStateColouredButtonKeepsItsColourOnEnterAndLeave)
{
    shift->setColor(color::clRed);
    emit shift->entered();
    EXPECT_EQ(shift->color(), color::clRed);
    emit shift->left();
    EXPECT_EQ(shift->color(), color::clRed);
}

TEST_F(DwellPanelTest, AClickActsAtOnceAndDoesNotRestartTheCountdown)
{
    emit b->entered();
    tick(3);
    emit b->clicked();
    EXPECT_EQ(log, "clickB ");
    EXPECT_EQ(tick(2), std::vector<int>{2});
    EXPECT_EQ(log, "clickB delayB ");
}

TEST_F(DwellPanelTest, AnUncheckedModeBoxStopsTheCountdownWhereItIs)
{
    box->setChecked(false);
    emit b->entered();
    EXPECT_EQ(b->color(), color::clYellow);  // hovering still paints
    EXPECT_TRUE(tick(12).empty());
    EXPECT_EQ(panel->delayClick().countdown(), 5);
    box->setChecked(true);
    EXPECT_EQ(tick(5), std::vector<int>{5});
}

TEST_F(DwellPanelTest, RestingOnTheModeBoxFlipsItOncePerRestInBothStates)
{
    emit box->entered();
    tick(5);
    EXPECT_FALSE(box->checked());
    tick(20);
    EXPECT_FALSE(box->checked()) << "a rest flips it once";
    emit box->left();
    // Resting is off: the other controls do nothing, the box turns it back on.
    emit a->entered();
    EXPECT_TRUE(tick(10).empty());
    emit a->left();
    emit box->entered();
    tick(5);
    EXPECT_TRUE(box->checked());
    emit box->left();
    emit a->entered();
    EXPECT_EQ(tick(5), std::vector<int>{5});
}

TEST_F(DwellPanelTest, ControlsThatStartSomethingActOncePerRestKeysRepeat)
{
    panel->actOncePerRest({"kB"});
    const struct {
        const char* name;
        ShapeButton* control;
        std::vector<int> acts;  // ticks of a 15-second rest, then again after leave and return
    } rows[] = {
        {"AKeyRepeats", a, {5, 10, 15}},
        {"AStarterActsOnce", b, {5}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        emit row.control->entered();
        EXPECT_EQ(tick(15), row.acts);
        emit row.control->left();
        emit row.control->entered();
        EXPECT_EQ(tick(15), row.acts) << "after the pointer left and came back";
        emit row.control->left();
    }
}

TEST_F(DwellPanelTest, TheHoveredButtonShowsHowFarItsRestHasGone)
{
    panel->actOncePerRest({"kB"});
    const struct {
        const char* name;
        ShapeButton* control;
        std::vector<double> progress;  // after each of ten ticks (a delay of 5)
    } rows[] = {
        // Grows at each tick, starts over once the key has acted.
        {"AKey", a, {0.2, 0.4, 0.6, 0.8, 0, 0.2, 0.4, 0.6, 0.8, 0}},
        // Once it has acted, nothing grows until the pointer comes back.
        {"AStarter", b, {0.2, 0.4, 0.6, 0.8, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        emit row.control->entered();
        EXPECT_EQ(row.control->dwellProgress(), 0);
        for (size_t i = 0; i < row.progress.size(); ++i) {
            panel->TimerClickTimer();
            EXPECT_DOUBLE_EQ(row.control->dwellProgress(), row.progress[i]) << "tick " << i + 1;
        }
        panel->TimerClickTimer();
        emit row.control->left();
        EXPECT_EQ(row.control->dwellProgress(), 0) << "after leave";
    }
}

TEST_F(DwellPanelTest, TwoButtonsWithOneTagActLikeTheFirst)
{
    ShapeButton* twin =
        panel->addButton("BtnA2", {0, 70, 40, 20}, QStringLiteral("A"), color::clWhite);
    panel->bind(
        twin, "kA", color::clWhite, nullptr, [this] { log += "twin "; }, DwellPanel::kNoFeedback);
    emit twin->entered();
    tick(5);
    EXPECT_EQ(log, "delayA ");
}

// --- Boxes opened by a delay click ---------------------------------------------------------

// A button whose delay action asks a question, as Shut down and Restart do.
class QuestionTest : public DwellPanelTest {
protected:
    void SetUp() override
    {
        DwellPanelTest::SetUp();
        ask = panel->addButton("BtnAsk", {150, 0, 40, 20}, QStringLiteral("?"), color::clLime);
        panel->bind(
            ask, "ask", color::clLime, [this] { askNow(); }, [this] { askNow(); },
            DwellPanel::kRedOnDelay);
    }
    void askNow()
    {
        const bool ok = messages.askOkCancel("ShutDown", "Are you sure?");
        log += ok ? "ok " : "cancel ";
    }
    ShapeButton* ask = nullptr;
};

TEST_F(QuestionTest, AQuestionAnswersOkOrCancel)
{
    messages.answer = true;
    emit ask->entered();
    emit ask->clicked();
    messages.answer = false;
    emit ask->clicked();
    EXPECT_EQ(log, "ok cancel ");
    EXPECT_EQ(messages.shown,
              (std::vector<std::string>{"ShutDown: Are you sure?", "ShutDown: Are you sure?"}));
}

TEST_F(QuestionTest, NoDelayClickActsWhileABoxIsOpen)
{
    // The box is open for ten ticks; the pointer rests on another button all the while.
    emit b->entered();
    messages.onBox = [this] {
        messages.onBox = nullptr;
        tick(10);
    };
    messages.showMessage("SendKeys", "Invalid KeyName");
    EXPECT_EQ(log, "");
    EXPECT_FALSE(messages.boxOpen());
    EXPECT_EQ(tick(5), std::vector<int>{5}) << "acts again once the box is closed";
}

TEST_F(QuestionTest, ARestingPointerNeverStacksASecondQuestion)
{
    emit ask->entered();
    // While the question is open the pointer stays and the timer keeps ticking.
    messages.onBox = [this] { tick(12); };
    EXPECT_EQ(tick(5), std::vector<int>{5});
    EXPECT_EQ(messages.shown.size(), 1u);
    // Closed, the pointer still resting: nothing more until it leaves and comes back.
    EXPECT_TRUE(tick(15).empty());
    EXPECT_EQ(messages.shown.size(), 1u);
    emit ask->left();
    emit ask->entered();
    messages.onBox = nullptr;
    EXPECT_EQ(tick(5), std::vector<int>{5});
    EXPECT_EQ(messages.shown.size(), 2u);
}

TEST_F(QuestionTest, ALeaveWhileTheBoxIsOpenIsNotTheUsers)
{
    // A box opening over the button takes the pointer away from it: that leave does not
    // count, so the button coming back into view under the pointer does not ask again.
    QCursor::setPos(ask->mapToGlobal(ask->rect().center()));
    emit ask->entered();
    messages.onBox = [this] {
        emit ask->left();
        emit ask->entered();
    };
    tick(5);
    messages.onBox = nullptr;
    EXPECT_TRUE(tick(10).empty());
    EXPECT_EQ(messages.shown.size(), 1u);
    // Another button still works at once.
    emit ask->left();
    emit b->entered();
    EXPECT_EQ(tick(5), std::vector<int>{5});
}

TEST_F(QuestionTest, APointerTakenToABoxElsewhereAsksAgainWhenItComesBack)
{
    // The box opens away from the button; the pointer leaves the button to answer it.
    QCursor::setPos(ask->mapToGlobal(ask->rect().center()));
    emit ask->entered();
    messages.onBox = [this] {
        QCursor::setPos(ask->mapToGlobal(ask->rect().bottomRight() + QPoint(50, 50)));
        emit ask->left();
    };
    tick(5);
    messages.onBox = nullptr;
    EXPECT_EQ(messages.shown.size(), 1u);
    // Back on the button after the box has closed: it asks again after the delay.
    QCursor::setPos(ask->mapToGlobal(ask->rect().center()));
    emit ask->entered();
    EXPECT_EQ(tick(5), std::vector<int>{5});
    EXPECT_EQ(messages.shown.size(), 2u);
}

TEST_F(QuestionTest, AnErrorBoxFromADelayActionDoesNotRepeatWhileThePointerRests)
{
    ShapeButton* failing =
        panel->addButton("BtnFail", {200, 0, 40, 20}, QStringLiteral("!"), color::clLime);
    panel->bind(
        failing, "fail", color::clLime, nullptr,
        [] { throw AppError("Unable to write to /nowhere/setting.ini"); }, DwellPanel::kNoFeedback);
    emit failing->entered();
    tick(20);
    EXPECT_EQ(messages.shown,
              std::vector<std::string>{"Dwellpad: Unable to write to /nowhere/setting.ini."});
}

struct StepperCase {
    const char* name;
    std::string fileValue;  // empty: no file
    bool upward;
    bool byDelay;
    int expectedDelay;  // DelaySeconds afterwards
    bool written;
    TColor colourAfter;  // the stepper button's colour, still hovered
};

void PrintTo(const StepperCase& c, std::ostream* os)
{
    *os << c.name;
}

class StepperTest : public DwellPanelTest, public ::testing::WithParamInterface<StepperCase> {};

TEST_P(StepperTest, StepsWithinOneToTenAndWritesTheFileAtOnce)
{
    const StepperCase& c = GetParam();
    if (!c.fileValue.empty())
        writeDelayValue(path, c.fileValue);
    panel->FormShow();
    const std::string before = readFile();
    ShapeButton* button = c.upward ? up : down;
    emit button->entered();
    EXPECT_EQ(button->color(), color::clAqua);
    if (c.byDelay) {
        // With a hand-edited 0 the first tick acts; otherwise the countdown runs out.
        for (int i = 0; i < 10 && panel->delayClick().countdown() > 1; ++i)
            panel->TimerClickTimer();
        panel->TimerClickTimer();
    } else {
        emit button->clicked();
    }
    EXPECT_EQ(panel->delayClick().delaySeconds(), c.expectedDelay);
    EXPECT_EQ(time->text().toInt(), c.written ? c.expectedDelay : time->text().toInt());
    if (c.written)
        EXPECT_NE(readFile().find("Delay Click=" + std::to_string(c.expectedDelay)),
                  std::string::npos)
            << readFile();
    else
        EXPECT_EQ(readFile(), before);
    EXPECT_EQ(button->color(), c.colourAfter);
    emit button->left();
    EXPECT_EQ(button->color(), color::clYellow);
}

INSTANTIATE_TEST_SUITE_P(
    DelayStepper, StepperTest,
    ::testing::Values(
        StepperCase{"DownByClickFromDefault", "", false, false, 4, true, color::clAqua},
        StepperCase{"UpByClickFromDefault", "", true, false, 6, true, color::clAqua},
        StepperCase{"DownByClickAtOneDoesNothing", "1", false, false, 1, false, color::clAqua},
        StepperCase{"UpByClickAtTenDoesNothing", "10", true, false, 10, false, color::clAqua},
        StepperCase{"DownByDelayTurnsRed", "3", false, true, 2, true, color::clRed},
        StepperCase{"DownByDelayAtOneStaysAqua", "1", false, true, 1, false, color::clAqua},
        StepperCase{"UpByDelayAtTenStaysAqua", "10", true, true, 10, false, color::clAqua},
        StepperCase{"UpFromHandEditedZeroGoesToOne", "0", true, false, 1, true, color::clAqua},
        StepperCase{"UpFromHandEditedTwentyFiveDoesNothing", "25", true, false, 25, false,
                    color::clAqua},
        StepperCase{"DownFromHandEditedTwentyFiveGoesTo24", "25", false, false, 24, true,
                    color::clAqua}),
    [](const ::testing::TestParamInfo<StepperCase>& info) { return std::string(info.param.name); });

TEST_F(DwellPanelTest, AHandEditedZeroActsAtEveryTick)
{
    writeDelayValue(path, "0");
    panel->FormShow();
    emit a->entered();
    EXPECT_EQ(tick(3), (std::vector<int>{1, 2, 3}));
}

TEST_F(DwellPanelTest, ADelayChangedInTheFileReachesTheCountdownAtTheNextActivation)
{
    emit a->entered();
    writeDelayValue(path, "2");
    // The running countdown was set from 5; after that activation the file's 2 counts.
    EXPECT_EQ(tick(9), (std::vector<int>{5, 7, 9}));
}

TEST_F(DwellPanelTest, ShowReadsTheDelayAndShowsItOnTheStepper)
{
    writeDelayValue(path, "7");
    panel->show();
    EXPECT_EQ(time->text(), QStringLiteral("7"));
    EXPECT_EQ(panel->delayClick().countdown(), 7);
    panel->hide();
}

TEST_F(DwellPanelTest, ARefusedWriteShowsTheErrorBoxAndThePanelGoesOn)
{
    // A folder that is a regular file cannot hold the settings file, even for root.
    const std::string blocker = dir.filePath(QStringLiteral("blocker")).toStdString();
    std::ofstream(blocker) << "x";
    panel.reset();
    settings = std::make_unique<Settings>(blocker + "/setting.ini");
    makePanel();

    emit up->clicked();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], "Dwellpad: Unable to write to " + blocker + "/setting.ini.");
    // The value had changed before the write failed.
    EXPECT_EQ(time->text(), QStringLiteral("6"));
    // The countdown starts from the panel's copy (6); the ticks then read the default 5.
    emit a->entered();
    EXPECT_EQ(tick(11), (std::vector<int>{6, 11}));
}

TEST_F(DwellPanelTest, WindowKindsGiveTheirWindowFlags)
{
    const struct {
        const char* name;
        DwellPanel::WindowKind kind;
        bool onTop;
        bool acceptsFocus;
        bool tool;
    } rows[] = {
        // clang-format off
        {"ToolNoFocus", DwellPanel::WindowKind::ToolNoFocus, true, false, true},
        {"TakesFocus", DwellPanel::WindowKind::TakesFocus, true, true, true},
        {"Ordinary", DwellPanel::WindowKind::Ordinary, false, true, false},
        {"AppNoFocus", DwellPanel::WindowKind::AppNoFocus, true, false, false},
        {"ToolOrdinary", DwellPanel::WindowKind::ToolOrdinary, false, true, true},
        // clang-format on
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        DwellPanel p(context(), QStringLiteral("K"), {50, 50}, color::clWhite, row.kind);
        const Qt::WindowFlags f = p.windowFlags();
        EXPECT_TRUE(f.testFlag(Qt::FramelessWindowHint));
        EXPECT_EQ(f.testFlag(Qt::WindowStaysOnTopHint), row.onTop);
        EXPECT_EQ(!f.testFlag(Qt::WindowDoesNotAcceptFocus), row.acceptsFocus);
        EXPECT_EQ(p.testAttribute(Qt::WA_ShowWithoutActivating), !row.acceptsFocus);
        // Its buttons' hints must show although the panel is never the active window.
        EXPECT_EQ(p.testAttribute(Qt::WA_AlwaysShowToolTips), !row.acceptsFocus);
        EXPECT_EQ(hasTaskbarEntry(&p), !row.tool);
        EXPECT_EQ(p.size(), QSize(50, 50));
    }
}

TEST_F(DwellPanelTest, APolicyThatBypassesTheWindowManagerTakesOnlyTheNoFocusPanelsOutOfIt)
{
    // Where the desktop's window manager would focus a panel (XWayland on wlroots), the
    // panels that never take the focus bypass it; a panel with text fields must still be
    // focused by it, and the box stays managed so that a click into it can answer it.
    const struct {
        const char* name;
        DwellPanel::WindowKind kind;
        bool bypasses;
    } rows[] = {
        {"ToolNoFocus", DwellPanel::WindowKind::ToolNoFocus, true},
        {"AppNoFocus", DwellPanel::WindowKind::AppNoFocus, true},
        {"TakesFocus", DwellPanel::WindowKind::TakesFocus, false},
        {"Box", DwellPanel::WindowKind::Box, false},
        {"Ordinary", DwellPanel::WindowKind::Ordinary, false},
    };
    WindowPolicy bypassing;
    bypassing.bypassWindowManager = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PanelContext c = context();
        c.windows = bypassing;
        DwellPanel p(c, QStringLiteral("K"), {50, 50}, color::clWhite, row.kind);
        EXPECT_EQ(p.windowFlags().testFlag(Qt::X11BypassWindowManagerHint), row.bypasses);
        DwellPanel managed(context(), QStringLiteral("K"), {50, 50}, color::clWhite, row.kind);
        EXPECT_FALSE(managed.windowFlags().testFlag(Qt::X11BypassWindowManagerHint));
    }
}

}  // namespace
}  // namespace dwell
