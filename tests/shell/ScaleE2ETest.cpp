// [Display] Scale on a private X desktop: the real programs draw every panel that many times
// its designed size, work by resting there as at the designed size, and leave the programs
// they start with the environment they were given.

#include "clickdeck/KmouseLayout.h"
#include "keyboards/KFullKeys.h"
#include "keyboards/KNumPadKeys.h"
#include "keyboards/KTypeKeys.h"
#include "keyboards/KfunctionKeys.h"
#include "launchers/OpenAppButtons.h"
#include "support/PanelGeometry.h"
#include "support/Tapdeck.h"
#include "support/XSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <regex>
#include <string>

namespace dwell::test {
namespace {

namespace fs = std::filesystem;

// Twice the screen the other tests use: at Scale 2 the panels keep their designed places.
XSessionOptions bigScreen()
{
    XSessionOptions options;
    options.screen = "2560x2048x24";
    return options;
}

class ScaleE2E : public ::testing::Test {
protected:
    ScaleE2E() : session(bigScreen()), tapdeck(session) {}

    // Starts tapdeck with Delay Click 1, this scale, a terminal holding the focus.
    void start(const std::string& scale, const std::string& more = "",
               const std::map<std::string, std::string>& env = {})
    {
        tapdeck.writeSettings("[Keyboard]\nDelay Click=1\n[Display]\nScale=" + scale + "\n" + more);
        // Qt draws at the file's factor times the one tapdeck inherited.
        const auto own = env.find("QT_SCALE_FACTOR");
        session.setPanelScale(std::stod(scale) * (own != env.end() ? std::stod(own->second) : 1));
        typed = session.tempDir() + "/typed.txt";
        session.startCatTerminal(typed);
        terminal = session.focusedWindow();
        tapdeck.start(env);
    }
    // A spot on no control of any panel.
    void pointAway() { session.movePointer(2500, 2000); }

    // The window's size and place on the screen, against its designed ones times the scale.
    // At a fractional scale Qt rounds the window's place and size each its own way: a pixel or
    // two either way.
    void expectScaled(unsigned long window, QSize designed, std::optional<QPoint> place = {})
    {
        const auto g = session.geometry(window);
        ASSERT_TRUE(g);
        const double scale = session.panelScale();
        const double slack = scale == std::floor(scale) ? 0 : 2;
        EXPECT_NEAR(g->width, designed.width() * scale, slack);
        EXPECT_NEAR(g->height, designed.height() * scale, slack);
        if (place) {
            EXPECT_NEAR(g->x, place->x() * scale, slack);
            EXPECT_NEAR(g->y, place->y() * scale, slack);
        }
    }

    XSession session;
    Tapdeck tapdeck;
    std::string typed;
    unsigned long terminal = 0;
};

QSize launcherSize()
{
    const Rect r = windowRect("Main");
    return {r.width, r.height};
}
QPoint launcherPlace()
{
    const Rect r = windowRect("Main");
    return {r.x, r.y};
}

// Each keyboard opened by a rest on its launcher button, at twice its size.
struct KeyboardRow {
    const char* name;
    const char* button;
    const KeyboardPlan* plan;
};

void PrintTo(const KeyboardRow& row, std::ostream* out)
{
    *out << row.name;
}

class ScaleKeyboards : public ScaleE2E, public ::testing::WithParamInterface<KeyboardRow> {};

TEST_P(ScaleKeyboards, ARestOnTheLauncherOpensTheKeyboardAtTwiceItsSize)
{
    const KeyboardRow& row = GetParam();
    start("2");
    expectScaled(session.waitForWindow("Main"), launcherSize(), launcherPlace());
    session.pointAt("Main", row.button);
    const unsigned long keyboard = session.waitForWindow(row.plan->title);
    pointAway();
    expectScaled(keyboard, row.plan->clientSize);
    EXPECT_EQ(session.focusedWindow(), terminal);
}

const KeyboardRow kKeyboardRows[] = {
    {"Normal", "BtnKFull", &kfull::kPlan},
    {"TypeOnly", "BtnKType", &ktype::kPlan},
    {"Function", "BtnKFunction", &kfunction::kPlan},
    {"Numpad", "BtnKNumpad", &knumpad::kPlan},
};
INSTANTIATE_TEST_SUITE_P(LauncherButtons, ScaleKeyboards, ::testing::ValuesIn(kKeyboardRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScaleE2E, ARestOnAKeyOfTheFullKeyboardTypesIt)
{
    start("2");
    session.pointAt("Main", "BtnKFull");
    session.waitForWindow("FormKeyFull");
    pointAway();
    // The "a" key, resting until the terminal has it; then Enter, which hands the line to cat.
    session.listenToKeys(terminal);
    session.pointAt("FormKeyFull", "Btn25");
    waitUntil("a key press delivered to the terminal",
              [&] { return session.keyPressesSeen(terminal) >= 1; });
    pointAway();
    session.pointAt("FormKeyFull", "BtnEnter");
    waitUntil("a line in " + typed, [&] { return readFile(typed).ends_with('\n'); });
    pointAway();
    EXPECT_TRUE(std::regex_match(readFile(typed), std::regex("a+\n"))) << readFile(typed);
    EXPECT_EQ(session.focusedWindow(), terminal);
}

// Rolled up, the keyboard is its title strip at the left of the screen's bottom, at twice
// the strip's height and twice its distance from the bottom.
TEST_F(ScaleE2E, ARestOnRollDownRollsTheKeyboardToItsStripAtTheScreensBottom)
{
    start("2");
    session.pointAt("Main", "BtnKFull");
    const unsigned long keyboard = session.waitForWindow("FormKeyFull");
    pointAway();
    session.pointAt("FormKeyFull", "BtnRoll");
    constexpr int kScreenHeight = 2048;
    std::optional<Geometry> g;
    // The roll resizes the window, then moves it: the wait is for both (the X server may
    // report the new size before the move).
    const int stripY = kScreenHeight - 2 * kfull::kPlan.rolledUpTopFromBottom;
    waitUntil("the full keyboard rolled up to its strip at y " + std::to_string(stripY), [&] {
        g = session.geometry(keyboard);
        return g && g->height == 2 * kfull::kPlan.rolledUpHeight && g->y == stripY;
    });
    pointAway();
    EXPECT_EQ(g->x, 0);
    EXPECT_EQ(g->y, kScreenHeight - 2 * kfull::kPlan.rolledUpTopFromBottom);
    EXPECT_EQ(g->width, 2 * kfull::kPlan.clientSize.width());
}

// A drag from an empty spot moves the panel with the pointer, the window manager moving it
// in the screen's pixels.
TEST_F(ScaleE2E, ADragFromAnEmptySpotMovesThePanelWithThePointer)
{
    start("2");
    const unsigned long launcher = session.waitForWindow("Main");
    const Geometry before = *session.geometry(launcher);
    // Left of every button, halfway down.
    int x = before.x + 2 * 6, y = before.y + 2 * 150;
    session.movePointer(x, y);
    session.run({"xdotool", "mousedown", "1"});
    // The first motion asks the window manager to move the panel; the motions that reach it
    // once it has taken the pointer move the panel.
    waitUntil("the window manager to move the launcher with the pointer", [&] {
        session.movePointer(x += 4, y += 2);
        const auto g = session.geometry(launcher);
        return g && g->x != before.x;
    });
    // From now on the panel keeps its place against the pointer.
    const Geometry started = *session.geometry(launcher);
    const int dx = started.x - x, dy = started.y - y;
    for (int step = 1; step <= 5; ++step) {
        session.movePointer(x += 20, y += 10);
        waitUntil("the launcher to follow the pointer, step " + std::to_string(step), [&] {
            const auto g = session.geometry(launcher);
            return g && g->x == x + dx && g->y == y + dy;
        });
    }
    session.run({"xdotool", "mouseup", "1"});
    pointAway();
    const Geometry after = *session.geometry(launcher);
    EXPECT_GE(after.x, before.x + 100);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
    EXPECT_EQ(session.focusedWindow(), terminal);
}

TEST_F(ScaleE2E, AtOneAndAHalfTheLauncherIsOneAndAHalfTimesItsSize)
{
    start("1.5");
    expectScaled(session.waitForWindow("Main"), launcherSize(), launcherPlace());
    // And it still acts by rest there.
    session.pointAt("Main", "BtnKNumpad");
    expectScaled(session.waitForWindow(knumpad::kPlan.title), knumpad::kPlan.clientSize);
}

TEST_F(ScaleE2E, ClickdeckReadsTheScaleToo)
{
    tapdeck.writeSettings("[Display]\nScale=2\n");
    session.setPanelScale(2);
    session.spawn({session.installProgram("clickdeck")});
    expectScaled(session.waitForWindow("Mouse"), {kmouse::kClientWidth, kmouse::kClientHeight},
                 QPoint(kmouse::kFirstX, kmouse::kFirstY));
}

// A program started from the application launcher gets the environment tapdeck was given,
// not the factor tapdeck gave Qt for itself.
struct InheritRow {
    const char* name;
    std::map<std::string, std::string> given;  // to tapdeck
    const char* seen;                          // the child's QT_SCALE_FACTOR line, or ""
};

void PrintTo(const InheritRow& row, std::ostream* out)
{
    *out << row.name;
}

class ScaleChildren : public ScaleE2E, public ::testing::WithParamInterface<InheritRow> {};

TEST_P(ScaleChildren, AProgramStartedFromTheLauncherKeepsTheEnvironmentTapdeckWasGiven)
{
    const InheritRow& row = GetParam();
    const std::string envFile = session.tempDir() + "/child-env.txt";
    start("2",
          "[openprogram]\ncustomapp1=sh -c \"env > '" + envFile + ".part' && mv '" + envFile
              + ".part' '" + envFile + "'\"\n",
          row.given);
    expectScaled(session.waitForWindow("Main"), launcherSize(), launcherPlace());
    session.pointAt("Main", "BtnKOpenApp");
    const unsigned long panel = session.waitForWindow(openapp::kTitle);
    const auto g = session.geometry(panel);
    ASSERT_TRUE(g);
    const openapp::Place first = openapp::customPlace(openapp::kCustomSlots[0]);
    const Rect slot = session.scaled({first.x, first.y, first.width, first.height});
    session.movePointer(g->x + slot.centreX(), g->y + slot.centreY());
    waitUntil("the started program to write down its environment",
              [&] { return fs::exists(envFile); });
    pointAway();
    const std::string env = "\n" + readFile(envFile);
    const auto line = [&](const std::string& name) {
        const size_t at = env.find("\n" + name + "=");
        if (at == std::string::npos)
            return std::string();
        return env.substr(at + 1, env.find('\n', at + 1) - at - 1);
    };
    EXPECT_EQ(line("QT_SCALE_FACTOR"), row.seen);
    EXPECT_EQ(line("QT_XCB_NO_MITSHM"), "");
}

const InheritRow kInheritRows[] = {
    {"NothingGiven", {}, ""},
    // The user's own factor: tapdeck draws at 2 x 1.25, the child gets 1.25 as it was given.
    {"TheUsersOwnFactor", {{"QT_SCALE_FACTOR", "1.25"}}, "QT_SCALE_FACTOR=1.25"},
};
INSTANTIATE_TEST_SUITE_P(Environments, ScaleChildren, ::testing::ValuesIn(kInheritRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dwell::test
