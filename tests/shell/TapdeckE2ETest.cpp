// tapdeck on a private X desktop: the real program, a real terminal holding the focus.

#include "platform/linux/Sandbox.h"
#include "support/PanelGeometry.h"
#include "support/Tapdeck.h"
#include "support/XSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <ostream>
#include <sys/wait.h>

namespace dwell::test {
namespace {

namespace fs = std::filesystem;

class TapdeckE2E : public ::testing::Test {
protected:
    TapdeckE2E() : tapdeck(session) {}

    XSession session;
    Tapdeck tapdeck;
};

TEST_F(TapdeckE2E, StartsWithoutASettingsFileAndShowsTheLauncherAtItsPlace)
{
    tapdeck.start();
    const auto g = session.geometry(session.waitForWindow("Main"));
    ASSERT_TRUE(g);
    const Rect want = windowRect("Main");
    EXPECT_EQ(g->x, want.x);
    EXPECT_EQ(g->y, want.y);
    EXPECT_EQ(g->width, want.width);
    EXPECT_EQ(g->height, want.height);
    // Nothing is written at start; the other panels start hidden.
    EXPECT_FALSE(fs::exists(tapdeck.settingsPath()));
    EXPECT_FALSE(session.findWindow("FormKNumPad"));
}

TEST_F(TapdeckE2E, AClickOnTheLauncherTheMomentItIsMappedIsNotLost)
{
    // Not tapdeck.start(): that waits for the first paint, and the click must come sooner.
    session.spawn({tapdeck.program()});
    session.waitForWindow("Main");
    session.click("Main", "BtnKFull");
    session.waitForWindow("FormKeyFull");
}

// A session bus that takes the connection and never answers, before or after
// authentication: the start does not wait on it (Qt's own connection would wait 25 s and
// more on the user-interface thread), and nothing later does either.
class TapdeckHungSessionBus : public TapdeckE2E,
                              public ::testing::WithParamInterface<HungServer::Speaks> {};

TEST_P(TapdeckHungSessionBus, NormalOpensTheFullKeyboardWithinASecondOfTheStart)
{
    using namespace std::chrono_literals;
    using Clock = std::chrono::steady_clock;
    // Bounds for a hang, not measures of speed.
    constexpr auto kBound = 1s;
    const auto ms = [](Clock::duration d) {
        return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(d).count())
               + " ms";
    };
    Sandbox sandbox;
    const HungServer bus(sandbox.path("session-bus"), GetParam());

    const Clock::time_point started = Clock::now();
    const pid_t pid = tapdeck.start({{"DBUS_SESSION_BUS_ADDRESS", bus.busAddress()}});
    const Clock::duration painted = Clock::now() - started;
    EXPECT_LT(painted, kBound) << "the launcher's first paint came after " << ms(painted);
    const Clock::time_point clicked = Clock::now();
    session.click("Main", "BtnKFull");
    session.waitForWindow("FormKeyFull");
    const Clock::duration opened = Clock::now() - clicked;
    EXPECT_LT(opened, kBound) << "the full keyboard opened " << ms(opened) << " after Normal";
    EXPECT_GE(bus.connections(), 1) << "the start never asked the hung bus";

    // The tray's look for a notification area comes after the first paint: past it, the
    // panels still answer at once.
    session.click("Main", "BtnKNumpad");
    const Clock::time_point asked = Clock::now();
    session.waitForWindow("FormKNumPad", 5s);
    EXPECT_LT(Clock::now() - asked, kBound);

    const Clock::time_point sent = Clock::now();
    kill(pid, SIGTERM);
    session.waitForExit(pid);
    EXPECT_LT(Clock::now() - sent, kBound) << "SIGTERM took " << ms(Clock::now() - sent);
}

INSTANTIATE_TEST_SUITE_P(Buses, TapdeckHungSessionBus, ::testing::ValuesIn(kHungBuses),
                         HungBusName());

TEST_F(TapdeckE2E, NoPanelHasATaskbarEntry)
{
    tapdeck.start();
    session.click("Main", "BtnAbout");
    session.click("Main", "BtnKNumpad");
    for (const char* title : {"Main", "About", "FormKNumPad"}) {
        SCOPED_TRACE(title);
        const std::string id = std::to_string(session.waitForWindow(title));
        // What a taskbar reads: the window's type and state (EWMH).
        const std::string type = session.run({"xprop", "-id", id, "_NET_WM_WINDOW_TYPE"});
        const std::string state = session.run({"xprop", "-id", id, "_NET_WM_STATE"});
        const bool skipped = type.find("_NET_WM_WINDOW_TYPE_UTILITY") != std::string::npos
                             || state.find("_NET_WM_STATE_SKIP_TASKBAR") != std::string::npos;
        EXPECT_TRUE(skipped) << type << state;
    }
}

// Resting on a launcher button opens its keyboard, and the focus stays where the user typed.
struct RestRow {
    const char* name;
    const char* button;
    const char* panel;
};

void PrintTo(const RestRow& row, std::ostream* out)
{
    *out << row.name;
}

class TapdeckResting : public TapdeckE2E, public ::testing::WithParamInterface<RestRow> {};

TEST_P(TapdeckResting, OpensTheButtonsPanelAndTheTerminalKeepsTheFocus)
{
    const RestRow& row = GetParam();
    tapdeck.writeSettings("[Keyboard]\nDelay Click=1\n");
    session.startCatTerminal(session.tempDir() + "/typed.txt");
    const unsigned long terminal = session.focusedWindow();
    ASSERT_NE(terminal, 0u);
    tapdeck.start();
    session.pointAt("Main", row.button);
    session.waitForWindow(row.panel);
    EXPECT_EQ(session.focusedWindow(), terminal);
}

const RestRow kRestRows[] = {
    {"Normal", "BtnKFull", "FormKeyFull"},
    {"TypeOnly", "BtnKType", "FormKtype"},
    {"Function", "BtnKFunction", "FormKfunction"},
    {"Numpad", "BtnKNumpad", "FormKNumPad"},
};
INSTANTIATE_TEST_SUITE_P(LauncherButtons, TapdeckResting, ::testing::ValuesIn(kRestRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Every way the program is asked to end is an orderly exit that leaves nothing held.
struct EndRow {
    const char* name;
    // Ends the running program; returns its waitpid status.
    std::function<int(XSession&, pid_t)> end;
};

void PrintTo(const EndRow& row, std::ostream* out)
{
    *out << row.name;
}

class TapdeckEnding : public TapdeckE2E, public ::testing::WithParamInterface<EndRow> {};

TEST_P(TapdeckEnding, IsAnOrderlyExitWithNoKeyOrButtonHeld)
{
    const pid_t pid = tapdeck.start();
    const int status = GetParam().end(session, pid);
    EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(session.keysDown().empty());
    EXPECT_FALSE(session.buttonsDown());
}

const EndRow kEndRows[] = {
    {"ExitButton",
     [](XSession& session, pid_t pid) {
         session.click("Main", "BtnExit");
         return session.waitForExit(pid);
     }},
    {"Sigterm", [](XSession& session, pid_t pid) { return session.stop(pid); }},
};
INSTANTIATE_TEST_SUITE_P(Ways, TapdeckEnding, ::testing::ValuesIn(kEndRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dwell::test
