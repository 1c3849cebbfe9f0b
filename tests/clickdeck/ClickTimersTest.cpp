// The mouse-click panel's timers and its click pacing, without Qt and without a clock: each
// test fires the timers itself and reads what the hooks were asked to do.

#include "clickdeck/ClickTimers.h"
#include "platform/Platform.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace dwell {
namespace {

namespace fs = std::filesystem;

// What the hooks were asked, one line each: "on TimerL", "off TimerClick", "event 2",
// "status Left Click", "release 0", "close".
using Record = std::vector<std::string>;

const char* name(ClickTimer t)
{
    static const char* const names[] = {"TimerClick", "TimerL",    "TimerDB",
                                        "TimerDD",    "TimerDrop", "TimerR"};
    return names[static_cast<int>(t)];
}

class ClickTimersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/clicktimers-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        settings = std::make_unique<Settings>(dir + "/setting.ini");
    }
    void TearDown() override { fs::remove_all(dir); }

    void writeDelay(const std::string& value)
    {
        std::ofstream(dir + "/setting.ini") << "[MouseSetting]\nDelay=" << value << "\n";
    }
    // The machine under test, every hook writing to record.
    ClickTimers& create()
    {
        timers = std::make_unique<ClickTimers>(*settings);
        timers->onTimerEnabled = [this](ClickTimer t, bool on) {
            record.push_back(std::string(on ? "on " : "off ") + name(t));
        };
        timers->onMouseEvent = [this](uint32_t flags) {
            record.push_back("event " + std::to_string(flags));
        };
        timers->onStatus = [this](const std::string& text) { record.push_back("status " + text); };
        timers->onRelease = [this](PanelButton b) {
            record.push_back("release " + std::to_string(static_cast<int>(b)));
        };
        timers->onClose = [this] { record.push_back("close"); };
        return *timers;
    }

    std::string dir;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<ClickTimers> timers;
    Record record;
};

TEST_F(ClickTimersTest, CreationReadsTheDelayAndStartsNoTimer)
{
    writeDelay("3");
    ClickTimers& t = create();
    EXPECT_EQ(t.delayCopy(), 3);
    EXPECT_EQ(t.status(), "3 sec");
    EXPECT_EQ(t.intervalMs(ClickTimer::TimerClick), 3000);
    EXPECT_EQ(t.intervalMs(ClickTimer::TimerDrop), 5000);
    for (ClickTimer a :
         {ClickTimer::TimerL, ClickTimer::TimerDB, ClickTimer::TimerDD, ClickTimer::TimerR})
        EXPECT_EQ(t.intervalMs(a), 3000) << name(a);
    for (int i = 0; i < kClickTimerCount; ++i)
        EXPECT_FALSE(t.enabled(static_cast<ClickTimer>(i))) << name(static_cast<ClickTimer>(i));
    EXPECT_TRUE(record.empty());
}

TEST_F(ClickTimersTest, WithoutASettingsFileTheDelayIsFiveSeconds)
{
    ClickTimers& t = create();
    EXPECT_EQ(t.status(), "5 sec");
    EXPECT_EQ(t.intervalMs(ClickTimer::TimerL), 5000);
}

// Each action: what its click arms and what its timers do, in order.
struct ActionRow {
    const char* name;
    PanelButton button;
    std::vector<ClickTimer> fires;
    Record expected;
};

void PrintTo(const ActionRow& row, std::ostream* out)
{
    *out << row.name;
}

class ClickTimersAction : public ClickTimersTest,
                          public ::testing::WithParamInterface<ActionRow> {};

TEST_P(ClickTimersAction, ArmsOnClickAndActsOnceWhenItsTimerFires)
{
    const ActionRow& row = GetParam();
    writeDelay("2");
    ClickTimers& t = create();
    t.click(row.button);
    for (ClickTimer f : row.fires)
        t.fire(f);
    EXPECT_EQ(record, row.expected);
    for (int i = 0; i < kClickTimerCount; ++i)
        EXPECT_FALSE(t.enabled(static_cast<ClickTimer>(i)))
            << "still running: " << name(static_cast<ClickTimer>(i));
}

// clang-format off
const ActionRow kActionRows[] = {
    {"LeftClick", PanelButton::MouseLbtnClick, {ClickTimer::TimerL},
     {"on TimerL", "status Left Click in 2 sec", "event 2", "event 4", "off TimerL", "release 0"}},
    {"DoubleClick", PanelButton::MouseLbtnDBclick, {ClickTimer::TimerDB},
     {"on TimerDB", "status Double Click in 2 sec", "event 2", "event 4", "event 2", "event 4", "off TimerDB",
      "release 1"}},
    {"DragAndDrop", PanelButton::MouseLbtnDDclick, {ClickTimer::TimerDD, ClickTimer::TimerDrop},
     {"on TimerDD", "status Drag && Drop in 2 sec", "event 2", "on TimerDrop", "off TimerDD",
      "status Drop in 5 sec", "event 4", "off TimerDrop", "status ", "release 2"}},
    {"RightClick", PanelButton::MouseRbtnClick, {ClickTimer::TimerR},
     {"on TimerR", "status Right Click in 2 sec", "event 8", "event 16", "release 3", "off TimerR"}},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Actions, ClickTimersAction, ::testing::ValuesIn(kActionRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClickTimersTest, ASecondClickWhileArmedDoesNotRestartTheDelay)
{
    writeDelay("2");
    ClickTimers& t = create();
    t.click(PanelButton::MouseLbtnClick);
    t.click(PanelButton::MouseLbtnClick);
    t.fire(ClickTimer::TimerL);
    t.fire(ClickTimer::TimerL);
    EXPECT_EQ(record,
              (Record{"on TimerL", "status Left Click in 2 sec", "status Left Click in 2 sec",
                      "event 2", "event 4", "off TimerL", "release 0"}));
}

// Each second of a rest grows the hovered button's progress; each second of an armed action
// counts its status down. The panel's second timer runs only while either does.
TEST_F(ClickTimersTest, SecondsShowARestsProgressAndCountAnArmedActionDown)
{
    writeDelay("3");
    ClickTimers& t = create();
    std::vector<double> progress;
    t.onHoverProgress = [&](double f) { progress.push_back(f); };
    EXPECT_FALSE(t.secondsCount());

    t.enter(PanelButton::MouseLbtnClick);
    EXPECT_TRUE(t.secondsCount());
    for (int i = 0; i < 3; ++i)
        t.secondPassed();
    t.fire(ClickTimer::TimerClick);
    EXPECT_EQ(progress, (std::vector<double>{0, 1.0 / 3, 2.0 / 3, 1, 0}));

    t.click(PanelButton::MouseLbtnClick);
    t.leave();
    EXPECT_TRUE(t.secondsCount()) << "the armed action still counts";
    record.clear();
    for (int i = 0; i < 3; ++i)
        t.secondPassed();
    EXPECT_EQ(record, (Record{"status Left Click in 2 sec", "status Left Click in 1 sec"}));
    // A second click keeps the count where it is.
    t.click(PanelButton::MouseLbtnClick);
    EXPECT_EQ(record.back(), "status Left Click in 1 sec");
    t.fire(ClickTimer::TimerL);
    EXPECT_FALSE(t.secondsCount());
}

// A "Delay" of 0 or less clicks after one second: never a timer of zero
// interval (it would click without end), never a button left pressed for ever.
struct NoDelayRow {
    const char* name;
    const char* delay;
    const char* status;
};

void PrintTo(const NoDelayRow& row, std::ostream* out)
{
    *out << row.name;
}

class ClickTimersNoDelay : public ClickTimersTest,
                           public ::testing::WithParamInterface<NoDelayRow> {};

TEST_P(ClickTimersNoDelay, ClicksAfterOneSecond)
{
    writeDelay(GetParam().delay);
    ClickTimers& t = create();
    for (ClickTimer a :
         {ClickTimer::TimerL, ClickTimer::TimerDB, ClickTimer::TimerDD, ClickTimer::TimerR})
        EXPECT_EQ(t.intervalMs(a), 1000) << name(a);
    t.click(PanelButton::MouseLbtnClick);
    EXPECT_EQ(record.back(), GetParam().status);
    ASSERT_TRUE(t.enabled(ClickTimer::TimerL));
    t.fire(ClickTimer::TimerL);
    EXPECT_NE(std::find(record.begin(), record.end(), "event 2"), record.end()) << "no press";
    EXPECT_NE(std::find(record.begin(), record.end(), "event 4"), record.end()) << "no release";
}

const NoDelayRow kNoDelayRows[] = {
    {"Zero", "0", "status Left Click in 1 sec"},
    {"Negative", "-3", "status Left Click in 1 sec"},
};
INSTANTIATE_TEST_SUITE_P(Delays, ClickTimersNoDelay, ::testing::ValuesIn(kNoDelayRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A "Delay" too long for a timer waits the longest a timer can, never a wrapped interval.
struct LongDelayRow {
    const char* name;
    const char* delay;
    int intervalMs;
};

void PrintTo(const LongDelayRow& row, std::ostream* out)
{
    *out << row.name;
}

class ClickTimersLongDelay : public ClickTimersTest,
                             public ::testing::WithParamInterface<LongDelayRow> {};

TEST_P(ClickTimersLongDelay, GivesAPositiveIntervalThatNeverWraps)
{
    writeDelay(GetParam().delay);
    ClickTimers& t = create();
    EXPECT_EQ(t.intervalMs(ClickTimer::TimerR), GetParam().intervalMs);
    t.click(PanelButton::MouseRbtnClick);
    EXPECT_TRUE(t.enabled(ClickTimer::TimerR));
    EXPECT_EQ(t.status(), std::string("Right Click in ") + GetParam().delay + " sec");
}

const LongDelayRow kLongDelayRows[] = {
    {"JustFits", "2000000", 2000000000},
    {"JustBeyond", "2147484", INT_MAX},
    {"Largest", "2147483647", INT_MAX},
};
INSTANTIATE_TEST_SUITE_P(Delays, ClickTimersLongDelay, ::testing::ValuesIn(kLongDelayRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClickTimersTest, TheDropComesFiveSecondsAfterThePressWhateverTheDelay)
{
    for (const char* delay : {"1", "60"}) {
        SCOPED_TRACE(delay);
        writeDelay(delay);
        ClickTimers& t = create();
        t.click(PanelButton::MouseLbtnDDclick);
        t.fire(ClickTimer::TimerDD);
        EXPECT_TRUE(t.enabled(ClickTimer::TimerDrop));
        EXPECT_EQ(t.intervalMs(ClickTimer::TimerDrop), 5000);
        EXPECT_EQ(t.status(), "Drop in 5 sec");
    }
}

TEST_F(ClickTimersTest, RestingArmsTheHoverClickAndLeavingDisarmsIt)
{
    ClickTimers& t = create();
    t.enter(PanelButton::MouseLbtnDDclick);
    EXPECT_TRUE(t.enabled(ClickTimer::TimerClick));
    EXPECT_EQ(t.status(), "Drag && Drop click");
    t.leave();
    t.fire(ClickTimer::TimerClick);
    EXPECT_EQ(record,
              (Record{"on TimerClick", "status Drag && Drop click", "off TimerClick", "status "}));
}

TEST_F(ClickTimersTest, TheHoverClickClicksOnceAndRereadsTheDelayForTheTextsOnly)
{
    writeDelay("3");
    ClickTimers& t = create();
    t.enter(PanelButton::MouseLbtnClick);
    writeDelay("7");
    t.fire(ClickTimer::TimerClick);
    t.fire(ClickTimer::TimerClick);
    EXPECT_EQ(record, (Record{"on TimerClick", "status Left Click", "event 2", "event 4",
                              "off TimerClick"}));
    EXPECT_EQ(t.delayCopy(), 7);
    t.click(PanelButton::MouseLbtnClick);
    EXPECT_EQ(t.status(), "Left Click in 7 sec");
    EXPECT_EQ(t.intervalMs(ClickTimer::TimerL), 3000);
}

TEST_F(ClickTimersTest, SeveralActionsRunAtOnceEachOnItsOwnTimer)
{
    ClickTimers& t = create();
    t.click(PanelButton::MouseLbtnClick);
    t.click(PanelButton::MouseRbtnClick);
    EXPECT_TRUE(t.enabled(ClickTimer::TimerL));
    EXPECT_TRUE(t.enabled(ClickTimer::TimerR));
    t.fire(ClickTimer::TimerR);
    EXPECT_TRUE(t.enabled(ClickTimer::TimerL));
    EXPECT_FALSE(t.enabled(ClickTimer::TimerR));
}

TEST_F(ClickTimersTest, CloseClosesAndArmsNothing)
{
    ClickTimers& t = create();
    t.click(PanelButton::BtnClose);
    EXPECT_EQ(record, (Record{"close"}));
}

TEST_F(ClickTimersTest, StopStopsEveryRunningTimer)
{
    ClickTimers& t = create();
    t.enter(PanelButton::MouseLbtnDDclick);
    t.click(PanelButton::MouseLbtnDDclick);
    t.fire(ClickTimer::TimerDD);
    t.click(PanelButton::MouseRbtnClick);
    record.clear();
    t.stop();
    EXPECT_EQ(record, (Record{"off TimerClick", "off TimerDrop", "off TimerR"}));
}

// --- The pacer ---------------------------------------------------------------------------

class ClickPacerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pacer.onInject = [this](uint32_t flags) {
            record.push_back("event " + std::to_string(flags));
        };
        pacer.onTimerEnabled = [this](bool on) { record.push_back(on ? "pace on" : "pace off"); };
    }
    ClickPacer pacer;
    Record record;
};

TEST_F(ClickPacerTest, TheFirstEventGoesAtOnceAndEachLaterOneAGapAfterTheLast)
{
    for (uint32_t f :
         {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP})
        pacer.push(f);
    EXPECT_EQ(record, (Record{"event 2", "pace on"}));
    EXPECT_EQ(pacer.pending(), 3u);
    for (int i = 0; i < 4; ++i)
        pacer.tick();
    EXPECT_EQ(record, (Record{"event 2", "pace on", "event 4", "event 2", "event 4", "pace off"}));
    EXPECT_FALSE(pacer.leftHeld());
}

TEST_F(ClickPacerTest, AnEventLongAfterTheLastGoesAtOnce)
{
    pacer.push(MOUSEEVENTF_RIGHTDOWN);
    pacer.tick();
    pacer.tick();
    pacer.push(MOUSEEVENTF_RIGHTUP);
    EXPECT_EQ(record, (Record{"event 8", "pace on", "pace off", "event 16", "pace on"}));
}

// At the end of the program no button stays down, and nothing new is pressed.
struct ReleaseRow {
    const char* name;
    std::vector<uint32_t> pushed;
    int ticks;
    Record afterRelease;
};

void PrintTo(const ReleaseRow& row, std::ostream* out)
{
    *out << row.name;
}

class ClickPacerRelease : public ClickPacerTest,
                          public ::testing::WithParamInterface<ReleaseRow> {};

TEST_P(ClickPacerRelease, LetsUpWhatIsHeldAndDropsWhatWasNotSent)
{
    const ReleaseRow& row = GetParam();
    for (uint32_t f : row.pushed)
        pacer.push(f);
    for (int i = 0; i < row.ticks; ++i)
        pacer.tick();
    record.clear();
    pacer.releaseAll();
    EXPECT_EQ(record, row.afterRelease);
    EXPECT_FALSE(pacer.leftHeld());
    EXPECT_FALSE(pacer.rightHeld());
    EXPECT_EQ(pacer.pending(), 0u);
    EXPECT_FALSE(pacer.timerEnabled());
}

// clang-format off
const ReleaseRow kReleaseRows[] = {
    {"DragHeld",           {MOUSEEVENTF_LEFTDOWN}, 1, {"event 4"}},
    {"ReleaseNotYetSent",  {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}, 0, {"pace off", "event 4"}},
    {"RightHeld",          {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP}, 0, {"pace off", "event 16"}},
    {"SecondPressDropped", {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}, 1,
     {"pace off"}},
    {"NothingHeld",        {}, 0, {}},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(States, ClickPacerRelease, ::testing::ValuesIn(kReleaseRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dwell
