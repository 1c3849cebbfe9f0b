// The mouse-click panel built for real (offscreen): the pointer is played by emitting a
// button's enter, click and leave, the timers by calling their handlers, and the clicks it
// injects are read from a RecordingPlatform.

#include "../kit/PanelFixture.h"

#include "clickdeck/Kmouse.h"
#include "clickdeck/KmouseLayout.h"
#include "clickdeck/MouseControls.h"
#include "kit/FadingLabel.h"
#include "kit/TextPanel.h"
#include "platform/RecordingPlatform.h"

#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace dwell {
namespace {

using Calls = std::vector<std::string>;

class KmouseTest : public test::PanelFixture<> {
protected:
    void writeMouseDelay(const std::string& seconds)
    {
        writeFile("[MouseSetting]\nDelay=" + seconds + "\n");
    }
    TFormMouse& create()
    {
        panel = std::make_unique<TFormMouse>(context());
        connect();
        return *panel;
    }
    void connect()
    {
        QObject::connect(panel.get(), &TFormMouse::closed, [this] { ++closedCount; });
    }
    MouseButton* button(PanelButton id) const { return panel->control(id); }
    QString shownStatus() const { return TextPanel::shownText(panel->PanelStatus()->text()); }
    // Lets the pacer send every click it still holds back, as its timer would.
    void flushClicks()
    {
        for (int i = 0; i < 16 && panel->pacingTimer()->isActive(); ++i)
            panel->TimerPaceTimer();
    }
    bool anyTimerActive() const
    {
        for (int i = 0; i < kClickTimerCount; ++i)
            if (panel->timer(static_cast<ClickTimer>(i))->isActive())
                return true;
        return panel->pacingTimer()->isActive();
    }

    std::unique_ptr<TFormMouse> panel;
    int closedCount = 0;
};

TEST_F(KmouseTest, IsAnOvalOnTopWithATaskbarEntryThatNeverTakesTheFocus)
{
    TFormMouse& p = create();
    EXPECT_EQ(p.windowTitle(), "Mouse");
    EXPECT_EQ(p.size(), QSize(175, 258));
    EXPECT_EQ(p.pos(), QPoint(kmouse::kFirstX, kmouse::kFirstY));
    const Qt::WindowFlags flags = p.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(hasTaskbarEntry(&p));
    EXPECT_TRUE(p.testAttribute(Qt::WA_ShowWithoutActivating));
    for (const kmouse::Button& b : kmouse::kButtons)
        EXPECT_EQ(button(b.id)->focusPolicy(), Qt::NoFocus) << b.name;
    EXPECT_EQ(button(PanelButton::BtnClose)->toolTip(), QStringLiteral("ปิดโปรแกรมจ้า"));
    EXPECT_TRUE(button(PanelButton::MouseLbtnClick)->toolTip().isEmpty());
    EXPECT_TRUE(p.testAttribute(Qt::WA_AlwaysShowToolTips)) << "a window never active shows none";
}

TEST_F(KmouseTest, TheWindowIsTheOvalOfItsPicture)
{
    TFormMouse& p = create();
    const QRegion mask = p.mask();
    EXPECT_EQ(mask.boundingRect(), QRect(3, 1, 171, 252));
    // Inside the oval, and the spots of its bounding box that lie outside it.
    EXPECT_TRUE(mask.contains(QPoint(88, 128)));
    EXPECT_TRUE(mask.contains(QPoint(5, 128)));
    for (QPoint corner : {QPoint(4, 2), QPoint(172, 2), QPoint(4, 251), QPoint(172, 251)})
        EXPECT_FALSE(mask.contains(corner)) << corner.x() << "," << corner.y();
    // Every control lies on the oval.
    for (const kmouse::Button& b : kmouse::kButtons)
        EXPECT_TRUE(mask.contains(QRect(b.place.x, b.place.y, b.place.width, b.place.height)))
            << b.name;
    // The picture outside the window is pure white, inside never.
    const QImage picture = mousepicture::draw();
    EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_NE(picture.pixel(88, 250), qRgb(255, 255, 255));
}

TEST_F(KmouseTest, CreationShowsTheDelayAndStartsNoTimer)
{
    writeMouseDelay("4");
    TFormMouse& p = create();
    EXPECT_EQ(p.PanelStatus()->text(), "4 sec");
    EXPECT_FALSE(anyTimerActive());
    EXPECT_EQ(p.timer(ClickTimer::TimerClick)->interval(), 3000);
    EXPECT_EQ(p.FadingLabel1()->text(), "MOUSE");
    EXPECT_EQ(p.FadingLabel1()->betweenColors(), 16);
    EXPECT_TRUE(platform.calls().empty());
}

// The four actions, each from the pointer's entry to the button popping up again.
struct ActionRow {
    const char* name;
    PanelButton button;
    const char* onEntry;  // as shown
    const char* armed;    // as shown
    ClickTimer timer;
    std::vector<void (TFormMouse::*)()> fires;
    Calls events;
};

void PrintTo(const ActionRow& row, std::ostream* out)
{
    *out << row.name;
}

class KmouseAction : public KmouseTest, public ::testing::WithParamInterface<ActionRow> {};

TEST_P(KmouseAction, ArmsOnClickActsAtTheDelayAndPopsUp)
{
    const ActionRow& row = GetParam();
    writeMouseDelay("2");
    TFormMouse& p = create();
    MouseButton* b = button(row.button);
    const TColor resting = b->color();

    enter(b);
    EXPECT_EQ(shownStatus(), row.onEntry);
    EXPECT_EQ(b->color(), color::clYellow);
    EXPECT_TRUE(p.timer(ClickTimer::TimerClick)->isActive());

    emit b->clicked();
    EXPECT_TRUE(b->latched());
    EXPECT_TRUE(b->font().bold());
    EXPECT_EQ(shownStatus(), row.armed);
    EXPECT_TRUE(p.timer(row.timer)->isActive());
    EXPECT_EQ(p.timer(row.timer)->interval(), 2000);

    leave(b);
    EXPECT_EQ(b->color(), resting);
    EXPECT_EQ(shownStatus(), "");
    EXPECT_FALSE(p.timer(ClickTimer::TimerClick)->isActive());
    EXPECT_TRUE(platform.calls().empty());

    for (auto fire : row.fires) {
        EXPECT_TRUE(b->latched()) << "popped up before its action was done";
        (p.*fire)();
        flushClicks();
    }
    EXPECT_EQ(platform.calls(), row.events);
    EXPECT_FALSE(b->latched());
    EXPECT_FALSE(b->font().bold());
    EXPECT_FALSE(anyTimerActive());
}

// clang-format off
const ActionRow kActionRows[] = {
    {"LeftClick", PanelButton::MouseLbtnClick, "Left Click", "Left Click in 2 sec", ClickTimer::TimerL,
     {&TFormMouse::TimerLTimer}, {"mouse_event(2)", "mouse_event(4)"}},
    {"DoubleClick", PanelButton::MouseLbtnDBclick, "Double Click", "Double Click in 2 sec", ClickTimer::TimerDB,
     {&TFormMouse::TimerDBTimer}, {"mouse_event(2)", "mouse_event(4)", "mouse_event(2)", "mouse_event(4)"}},
    {"DragAndDrop", PanelButton::MouseLbtnDDclick, "Drag & Drop click", "Drag & Drop in 2 sec", ClickTimer::TimerDD,
     {&TFormMouse::TimerDDTimer, &TFormMouse::TimerDropTimer}, {"mouse_event(2)", "mouse_event(4)"}},
    {"RightClick", PanelButton::MouseRbtnClick, "Right Click", "Right Click in 2 sec", ClickTimer::TimerR,
     {&TFormMouse::TimerRTimer}, {"mouse_event(8)", "mouse_event(16)"}},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Actions, KmouseAction, ::testing::ValuesIn(kActionRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KmouseTest, TheStatusBoxShowsADoubleAmpersandAsOne)
{
    TFormMouse& p = create();
    enter(button(PanelButton::MouseLbtnDDclick));
    EXPECT_EQ(p.PanelStatus()->text(), "Drag && Drop click");
    EXPECT_EQ(shownStatus(), "Drag & Drop click");
    EXPECT_EQ(button(PanelButton::MouseLbtnDDclick)->caption(), "Drag&Drop Click");
}

TEST_F(KmouseTest, ASecondClickWhileArmedNeitherRestartsTheDelayNorClicksTwice)
{
    TFormMouse& p = create();
    // Every start and stop of the panel's timers passes this hook.
    std::vector<std::string> changes;
    auto original = p.timers().onTimerEnabled;
    p.timers().onTimerEnabled = [&](ClickTimer t, bool on) {
        if (t == ClickTimer::TimerL)
            changes.push_back(on ? "start" : "stop");
        original(t, on);
    };
    MouseButton* b = button(PanelButton::MouseLbtnClick);
    clickOn(b);
    clickOn(b);
    EXPECT_EQ(changes, (std::vector<std::string>{"start"}));
    p.TimerLTimer();
    p.TimerLTimer();
    flushClicks();
    EXPECT_EQ(platform.calls(), (Calls{"mouse_event(2)", "mouse_event(4)"}));
}

TEST_F(KmouseTest, AnotherButtonOfTheGroupPopsTheFirstUpButDoesNotDisarmIt)
{
    TFormMouse& p = create();
    clickOn(button(PanelButton::MouseLbtnClick));
    clickOn(button(PanelButton::MouseLbtnDBclick));
    clickOn(button(PanelButton::MouseRbtnClick));
    EXPECT_FALSE(button(PanelButton::MouseLbtnClick)->latched());
    EXPECT_TRUE(button(PanelButton::MouseLbtnDBclick)->latched());
    EXPECT_TRUE(button(PanelButton::MouseRbtnClick)->latched()) << "the other group is not touched";
    EXPECT_TRUE(p.timer(ClickTimer::TimerL)->isActive());
    EXPECT_TRUE(p.timer(ClickTimer::TimerDB)->isActive());
    EXPECT_TRUE(p.timer(ClickTimer::TimerR)->isActive());
}

// A "Delay" of 0 or less clicks after one second, its button never left down.
struct NoDelayRow {
    const char* name;
    const char* delay;
};

void PrintTo(const NoDelayRow& row, std::ostream* out)
{
    *out << row.name;
}

class KmouseNoDelay : public KmouseTest, public ::testing::WithParamInterface<NoDelayRow> {};

TEST_P(KmouseNoDelay, ClicksAfterOneSecond)
{
    writeMouseDelay(GetParam().delay);
    TFormMouse& p = create();
    clickOn(button(PanelButton::MouseLbtnClick));
    ASSERT_TRUE(p.timer(ClickTimer::TimerL)->isActive());
    EXPECT_EQ(p.timer(ClickTimer::TimerL)->interval(), 1000);
    p.TimerLTimer();
    flushClicks();
    EXPECT_EQ(platform.calls(), (Calls{"mouse_event(2)", "mouse_event(4)"}));
    EXPECT_FALSE(button(PanelButton::MouseLbtnClick)->latched());
}

const NoDelayRow kNoDelayRows[] = {{"Zero", "0"}, {"Negative", "-3"}};
INSTANTIATE_TEST_SUITE_P(Delays, KmouseNoDelay, ::testing::ValuesIn(kNoDelayRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KmouseTest, AHugeDelayWaitsTheLongestATimerCanInsteadOfWrapping)
{
    writeMouseDelay("2147483647");
    TFormMouse& p = create();
    clickOn(button(PanelButton::MouseLbtnClick));
    EXPECT_TRUE(p.timer(ClickTimer::TimerL)->isActive());
    EXPECT_EQ(p.timer(ClickTimer::TimerL)->interval(), INT_MAX);
}

TEST_F(KmouseTest, TheDropComesFiveSecondsAfterThePressWhateverTheDelay)
{
    for (const char* delay : {"1", "30"}) {
        SCOPED_TRACE(delay);
        writeMouseDelay(delay);
        TFormMouse& p = create();
        clickOn(button(PanelButton::MouseLbtnDDclick));
        p.TimerDDTimer();
        EXPECT_TRUE(p.timer(ClickTimer::TimerDrop)->isActive());
        EXPECT_EQ(p.timer(ClickTimer::TimerDrop)->interval(), 5000);
        EXPECT_EQ(p.PanelStatus()->text(), "Drop in 5 sec");
        EXPECT_TRUE(button(PanelButton::MouseLbtnDDclick)->latched());
    }
}

TEST_F(KmouseTest, RestingClicksThePointerOnceWithAPressAndARelease)
{
    TFormMouse& p = create();
    enter(button(PanelButton::MouseRbtnClick));
    EXPECT_EQ(p.timer(ClickTimer::TimerClick)->interval(), 3000);
    p.TimerClickTimer();
    // The press goes at once; the release waits for the pacer, as a hand lifts its finger.
    EXPECT_EQ(platform.calls(), (Calls{"mouse_event(2)"}));
    EXPECT_TRUE(p.pacingTimer()->isActive());
    EXPECT_EQ(p.pacingTimer()->interval(), ClickPacer::kGapMs);
    flushClicks();
    EXPECT_EQ(platform.calls(), (Calls{"mouse_event(2)", "mouse_event(4)"}));
    EXPECT_FALSE(p.timer(ClickTimer::TimerClick)->isActive());
    EXPECT_FALSE(p.pacingTimer()->isActive());
    p.TimerClickTimer();
    EXPECT_EQ(platform.calls().size(), 2u) << "no second click while the pointer stays";
}

TEST_F(KmouseTest, TheHoverClickRereadsTheDelayForTheTextsButNotForTheTimers)
{
    writeMouseDelay("3");
    TFormMouse& p = create();
    writeMouseDelay("7");
    MouseButton* b = button(PanelButton::MouseLbtnClick);
    enter(b);
    p.TimerClickTimer();
    emit b->clicked();
    EXPECT_EQ(p.PanelStatus()->text(), "Left Click in 7 sec");
    EXPECT_EQ(p.timer(ClickTimer::TimerL)->interval(), 3000);
}

// A press of any mouse button turns a button red; only a left click acts.
struct PressRow {
    const char* name;
    Qt::MouseButton mouseButton;
    bool acts;
};

void PrintTo(const PressRow& row, std::ostream* out)
{
    *out << row.name;
}

class KmousePress : public KmouseTest, public ::testing::WithParamInterface<PressRow> {};

TEST_P(KmousePress, TurnsTheButtonRed)
{
    const PressRow& row = GetParam();
    TFormMouse& p = create();
    MouseButton* b = button(PanelButton::MouseRbtnClick);
    const QPoint centre = b->rect().center();
    QTest::mousePress(b, row.mouseButton, Qt::NoModifier, centre);
    EXPECT_EQ(b->color(), color::clRed);
    QTest::mouseRelease(b, row.mouseButton, Qt::NoModifier, centre);
    EXPECT_EQ(p.timer(ClickTimer::TimerR)->isActive(), row.acts);
    EXPECT_EQ(b->latched(), row.acts);
    EXPECT_TRUE(platform.calls().empty());
}

const PressRow kPressRows[] = {
    {"Left", Qt::LeftButton, true},
    {"Right", Qt::RightButton, false},
    {"Middle", Qt::MiddleButton, false},
};
INSTANTIATE_TEST_SUITE_P(Buttons, KmousePress, ::testing::ValuesIn(kPressRows),
                         [](const auto& info) { return std::string(info.param.name); });

// However the program ends, a drag's button is let up and every timer stops.
struct EndRow {
    const char* name;
    void (*end)(TFormMouse&);
    bool closes;
};

void PrintTo(const EndRow& row, std::ostream* out)
{
    *out << row.name;
}

// A click with the pointer on the control, as the fixture's clickOn plays it.
void pointerClicks(HoverControl* c)
{
    emit c->entered();
    emit c->clicked();
    emit c->left();
}

class KmouseEnd : public KmouseTest, public ::testing::WithParamInterface<EndRow> {};

TEST_P(KmouseEnd, LetsUpTheButtonOfAPendingDrop)
{
    TFormMouse& p = create();
    clickOn(button(PanelButton::MouseLbtnDDclick));
    p.TimerDDTimer();
    clickOn(button(PanelButton::MouseLbtnClick));
    ASSERT_EQ(platform.calls(), (Calls{"mouse_event(2)"}));
    GetParam().end(p);
    EXPECT_EQ(platform.calls(), (Calls{"mouse_event(2)", "mouse_event(4)"}));
    EXPECT_FALSE(anyTimerActive());
    EXPECT_EQ(closedCount, GetParam().closes ? 1 : 0);
    p.TimerDropTimer();
    p.TimerLTimer();
    EXPECT_EQ(platform.calls().size(), 2u) << "a timer acted after the end";
}

const EndRow kEndRows[] = {
    {"CloseButton", [](TFormMouse& p) { pointerClicks(p.control(PanelButton::BtnClose)); }, true},
    {"RestingOnClose",
     [](TFormMouse& p) {
         // The hover click's own press and release land on Close, as they would on screen.
         emit p.control(PanelButton::BtnClose)->entered();
         p.TimerClickTimer();
         emit p.control(PanelButton::BtnClose)->clicked();
     },
     true},
    {"WindowManagerClose", [](TFormMouse& p) { p.close(); }, true},
    {"ProgramEnd", [](TFormMouse& p) { p.shutDown(); }, false},
};
INSTANTIATE_TEST_SUITE_P(Ways, KmouseEnd, ::testing::ValuesIn(kEndRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dwell
