// When the stay-on-top timer sends a raise: on news from the window system, for a new
// panel, and once a second regardless; never for the window manager's own answer.

#include "shell/RaisePacer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dwell {
namespace {

// One step of a run: at t ms either an event arrives or the timer ticks for a panel.
struct Step {
    int64_t t;
    enum { Event, Tick } kind;
    int panel;         // for a tick: 1 or 2
    bool expectRaise;  // for a tick
};

struct PacerCase {
    const char* name;
    std::vector<Step> steps;
};

const PacerCase kCases[] = {
    {"TheFirstTickRaises", {{0, Step::Tick, 1, true}}},
    {"AQuietDesktopGetsARaiseOnlyOnceASecond",
     // clang-format off
     {{0, Step::Tick, 1, true},    {100, Step::Tick, 1, false}, {200, Step::Tick, 1, false},
      {300, Step::Tick, 1, false}, {400, Step::Tick, 1, false}, {500, Step::Tick, 1, false},
      {600, Step::Tick, 1, false}, {700, Step::Tick, 1, false}, {800, Step::Tick, 1, false},
      {900, Step::Tick, 1, false}, {1000, Step::Tick, 1, true}, {1100, Step::Tick, 1, false}}},
    // clang-format on
    {"TheWindowManagersAnswerToARaiseIsNoNews",
     {{0, Step::Tick, 1, true},
      {2, Step::Event, 0, false},
      {30, Step::Event, 0, false},
      {100, Step::Tick, 1, false}}},
    {"AnyLaterEventRaisesAtTheNextTick",
     {{0, Step::Tick, 1, true},
      {2, Step::Event, 0, false},
      {140, Step::Event, 0, false},
      {200, Step::Tick, 1, true},
      {300, Step::Tick, 1, false}}},
    {"AnEventBetweenTicksWithoutARaiseStillCounts",
     {{0, Step::Tick, 1, true},
      {100, Step::Tick, 1, false},
      {120, Step::Event, 0, false},
      {200, Step::Tick, 1, true}}},
    {"AnotherPanelToKeepInFrontRaisesAtOnce",
     {{0, Step::Tick, 1, true},
      {100, Step::Tick, 2, true},
      {200, Step::Tick, 2, false},
      {300, Step::Tick, 1, true}}},
};

class RaisePacerTest : public ::testing::TestWithParam<PacerCase> {};

TEST_P(RaisePacerTest, RaisesWhenTheStackingMayHaveChanged)
{
    RaisePacer pacer;
    const int panels[3] = {0, 1, 2};
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE("t=" + std::to_string(step.t));
        if (step.kind == Step::Event)
            pacer.windowSystemEvent(step.t);
        else
            EXPECT_EQ(pacer.tick(&panels[step.panel], step.t), step.expectRaise);
    }
}

TEST(RaisePacer, TheTimerSleepsUntilTheNextRaiseOrTheNextNews)
{
    RaisePacer pacer;
    int panel = 0;
    ASSERT_TRUE(pacer.tick(&panel, 0));
    EXPECT_EQ(pacer.nextTickInMs(0), 1000);
    EXPECT_EQ(pacer.nextTickInMs(700), 300);
    EXPECT_EQ(pacer.nextTickInMs(950), 100);    // never sooner than one tick
    EXPECT_FALSE(pacer.windowSystemEvent(10));  // the window manager's answer
    EXPECT_EQ(pacer.nextTickInMs(20), 980);
    EXPECT_TRUE(pacer.windowSystemEvent(400));
    EXPECT_EQ(pacer.nextTickInMs(400), 100);
}

TEST(RaisePacer, OnlyEventsThatMayRestackWindowsAreNewsOnX11)
{
    // An X event as Qt hands it over: its first byte is its type (high bit: sent by a client).
    const struct {
        const char* name;
        unsigned char type;
        bool news;
    } rows[] = {
        // clang-format off
        {"MotionNotify",              6,         false},
        {"XInput2PointerMotion",      35,        false},  // GenericEvent: XI2 motion, crossings
        {"EnterNotify",               7,         false},
        {"ButtonPress",               4,         false},
        {"Expose",                    12,        false},
        {"ClientMessage",             33,        false},
        {"ShmCompletion",             65,        false},  // an extension's event
        {"MapNotify",                 19,        true},
        {"UnmapNotify",               18,        true},
        {"ConfigureNotify",           22,        true},
        {"SyntheticConfigureNotify",  22 | 0x80, true},   // from the window manager
        {"PropertyNotify",            28,        true},   // the root window's stacking list
        {"VisibilityNotify",          15,        true},
        {"FocusOut",                  10,        true},
        // clang-format on
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        unsigned char event[32] = {row.type};
        EXPECT_EQ(RaisePacer::mayHaveChangedStacking("xcb_generic_event_t", event), row.news);
    }
    const unsigned char other[32] = {6};
    EXPECT_TRUE(RaisePacer::mayHaveChangedStacking("windows_generic_MSG", other));
}

INSTANTIATE_TEST_SUITE_P(Pacer, RaisePacerTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PacerCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace dwell
