// clickdeck on a private X desktop: the real program clicking into real clients (xev, an
// xterm), with [MouseSetting] Delay=1. The panel's buttons are clicked with XTest, as a
// hand would; the panel's own 3-second rest click is exercised on its Close button.

#include "support/XClient.h"

#include "clickdeck/KmouseLayout.h"
#include "support/XSession.h"
#include "support/XevLog.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <csignal>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace dwell::test {
namespace {

using namespace std::chrono_literals;

class ClickdeckE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = session.installProgram("clickdeck");
        std::ofstream(session.tempDir() + "/setting.ini") << "[MouseSetting]\nDelay=1\n";
    }
    pid_t start()
    {
        const pid_t pid = session.spawn({program});
        panel = session.waitForWindow("Mouse");
        return pid;
    }
    // The centre of a panel button on the screen.
    std::pair<int, int> centreOf(PanelButton id)
    {
        const auto g = session.geometry(panel);
        if (!g)
            throw std::runtime_error("the panel has no geometry");
        const kmouse::Place& p = kmouse::button(id).place;
        return {g->x + p.centreX(), g->y + p.centreY()};
    }
    // A hand's click on a panel button.
    void clickPanel(PanelButton id)
    {
        const auto [x, y] = centreOf(id);
        session.movePointer(x, y);
        session.clickButton(1);
    }
    // xev logging to a file of the session's folder.
    void startXev()
    {
        xevLog = session.tempDir() + "/xev.log";
        session.startXev(xevLog);
    }
    std::vector<XevButton> xevEvents() { return xevButtons(readFile(xevLog)); }
    void waitForXevEvents(size_t count, const std::string& what)
    {
        waitUntil(what, [&] { return xevEvents().size() >= count; });
    }

    // An xterm showing one line of words, and where its character cells lie.
    void startWords()
    {
        session.spawn({"xterm", "-u8", "-title", "words", "-geometry", "40x5+600+300", "-e", "sh",
                       "-c", "printf 'alpha bravo charlie\\n'; exec sleep 600"});
        const auto g = session.geometry(session.waitForWindow("words"));
        ASSERT_TRUE(g);
        // 40 x 5 cells inside a 2-pixel inner border.
        words = *g;
        cellWidth = (g->width - 2 * kInnerBorder) / 40;
        cellHeight = (g->height - 2 * kInnerBorder) / 5;
    }
    // A point inside the character cell of the first line's column, at fraction of its width.
    std::pair<int, int> cell(int column, double fraction = 0.5)
    {
        return {words.x + kInnerBorder + column * cellWidth + int(cellWidth * fraction),
                words.y + kInnerBorder + cellHeight / 2};
    }
    void waitForSelection(const std::string& text)
    {
        waitUntil("the PRIMARY selection to be \"" + text + "\"",
                  [&] { return primarySelection(session.display()) == text; });
    }

    static constexpr int kInnerBorder = 2;
    XSession session;
    std::string program;
    unsigned long panel = 0;
    std::string xevLog;
    Geometry words;
    int cellWidth = 0, cellHeight = 0;
};

TEST_F(ClickdeckE2E, ShowsTheOvalOnTopAtItsPlaceWithATaskbarEntry)
{
    start();
    const auto g = session.geometry(panel);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->x, kmouse::kFirstX);
    EXPECT_EQ(g->y, kmouse::kFirstY);
    EXPECT_EQ(g->width, kmouse::kClientWidth);
    EXPECT_EQ(g->height, kmouse::kClientHeight);
    const std::string state = session.run({"xprop", "-id", std::to_string(panel), "_NET_WM_STATE"});
    EXPECT_NE(state.find("_NET_WM_STATE_ABOVE"), std::string::npos) << state;
    EXPECT_EQ(state.find("SKIP_TASKBAR"), std::string::npos) << state;
}

TEST_F(ClickdeckE2E, ClickingThePanelLeavesTheFocusWithTheTerminal)
{
    session.startCatTerminal(session.tempDir() + "/typed.txt");
    const unsigned long terminal = session.focusedWindow();
    ASSERT_NE(terminal, 0u);
    start();
    clickPanel(PanelButton::MouseLbtnDBclick);
    clickPanel(PanelButton::MouseRbtnClick);
    // Both armed clicks land on the panel itself; by then the panel has had every chance.
    waitFor([] { return false; }, 1500ms);
    EXPECT_EQ(session.focusedWindow(), terminal);
}

// A left or a right click arrives where the pointer is when the delay runs out.
struct ClickRow {
    const char* name;
    PanelButton button;
    int xButton;
};

void PrintTo(const ClickRow& row, std::ostream* out)
{
    *out << row.name;
}

class ClickdeckClick : public ClickdeckE2E, public ::testing::WithParamInterface<ClickRow> {};

TEST_P(ClickdeckClick, ArrivesInXevAtThePointer)
{
    const ClickRow& row = GetParam();
    startXev();
    start();
    clickPanel(row.button);
    // On xev's window, left of the panel.
    session.movePointer(140, 180);
    waitForXevEvents(2, "a press and a release in xev");
    const std::vector<XevButton> events = xevEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, "ButtonPress");
    EXPECT_EQ(events[1].kind, "ButtonRelease");
    for (const XevButton& e : events) {
        EXPECT_EQ(e.button, row.xButton);
        EXPECT_EQ(e.rootX, 140);
        EXPECT_EQ(e.rootY, 180);
    }
    EXPECT_FALSE(session.buttonsDown());
}

const ClickRow kClickRows[] = {
    {"Left", PanelButton::MouseLbtnClick, 1},
    {"Right", PanelButton::MouseRbtnClick, 3},
};
INSTANTIATE_TEST_SUITE_P(Buttons, ClickdeckClick, ::testing::ValuesIn(kClickRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClickdeckE2E, ADoubleClickSelectsAWordInATerminal)
{
    startWords();
    start();
    clickPanel(PanelButton::MouseLbtnDBclick);
    const auto [x, y] = cell(8);  // the "a" in the middle of "bravo"
    session.movePointer(x, y);
    waitForSelection("bravo");
}

TEST_F(ClickdeckE2E, ADragSelectsTheTextBetweenPressAndDrop)
{
    startWords();
    start();
    clickPanel(PanelButton::MouseLbtnDDclick);
    const auto [fromX, fromY] = cell(0, 0.2);
    session.movePointer(fromX, fromY);
    waitUntil("the drag's press", [&] { return session.buttonsDown(); });
    // The blank after "bravo": xterm selects up to the cell the drop lies in.
    const auto [toX, toY] = cell(11, 0.2);
    session.movePointer(toX, toY);
    waitUntil("the drop 5 seconds after the press", [&] { return !session.buttonsDown(); });
    waitForSelection("alpha bravo");
}

TEST_F(ClickdeckE2E, APressOutsideTheOvalReachesTheWindowBehind)
{
    startXev();
    start();
    const auto g = session.geometry(panel);
    ASSERT_TRUE(g);
    // Inside the oval on an empty spot: the panel's (xev lies under the whole left half).
    session.movePointer(g->x + 10, g->y + 129);
    session.clickButton(1);
    // The top-left corner of the picture, outside the oval: xev's.
    session.movePointer(g->x + 1, g->y + 1);
    session.clickButton(1);
    waitForXevEvents(2, "the press outside the oval in xev");
    const std::vector<XevButton> events = xevEvents();
    ASSERT_EQ(events.size(), 2u) << "the press inside the oval went through the panel";
    EXPECT_EQ(events[0].rootX, g->x + 1);
    EXPECT_EQ(events[0].rootY, g->y + 1);
}

TEST_F(ClickdeckE2E, RestingOnCloseEndsTheProgram)
{
    const pid_t pid = start();
    const auto [x, y] = centreOf(PanelButton::BtnClose);
    session.movePointer(x, y);
    const int status = session.waitForExit(pid);
    EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(session.buttonsDown());
}

TEST_F(ClickdeckE2E, TheLaunchersMouseButtonStartsItBesideTheLauncher)
{
    const std::string tapdeck = session.installProgram("tapdeck");
    session.spawn({tapdeck});
    const unsigned long launcher = session.waitForWindow("Main");
    session.click("Main", "BtnMouse");
    panel = session.waitForWindow("Mouse");
    // Both whole: the launcher's stay-on-top raise would cover whatever of the panel lay
    // beneath it.
    const auto a = session.geometry(launcher);
    const auto b = session.geometry(panel);
    ASSERT_TRUE(a && b);
    const bool apart = b->x + b->width <= a->x || a->x + a->width <= b->x
                       || b->y + b->height <= a->y || a->y + a->height <= b->y;
    EXPECT_TRUE(apart) << "the panel at " << b->x << "," << b->y << " overlaps the launcher at "
                       << a->x << "," << a->y;
}

TEST_F(ClickdeckE2E, RestingOnMouseAndStartingItAgainLeavesOnePanel)
{
    std::ofstream(session.tempDir() + "/setting.ini")
        << "[Keyboard]\nDelay Click=1\n[MouseSetting]\nDelay=1\n";
    session.spawn({session.installProgram("tapdeck")});
    session.waitForWindow("Main");
    session.pointAt("Main", "BtnMouse");
    session.waitForWindow("Mouse");
    // More delays of rest start nothing more; nor do a click and a start from elsewhere.
    const auto panels = [&] {
        const std::string found = session.run({"xdotool", "search", "--name", "^Mouse$"});
        return std::count(found.begin(), found.end(), '\n');
    };
    EXPECT_FALSE(waitFor([&] { return panels() > 1; }, std::chrono::seconds(3)));
    session.click("Main", "BtnMouse");
    const pid_t second = session.spawn({program});
    const int status = session.waitForExit(second);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_FALSE(waitFor([&] { return panels() > 1; }, std::chrono::seconds(2)));
    EXPECT_EQ(panels(), 1);
}

// However the program is ended during a pending drop, the left button is let up: by the
// program itself when it is asked to end, by its watcher when it is killed or crashes.
struct EndRow {
    const char* name;
    std::function<void(XSession&, pid_t, unsigned long panel)> end;
    bool orderly = true;  // the program ends with status 0
};

void PrintTo(const EndRow& row, std::ostream* out)
{
    *out << row.name;
}

class ClickdeckEnding : public ClickdeckE2E, public ::testing::WithParamInterface<EndRow> {};

TEST_P(ClickdeckEnding, DuringAPendingDropLeavesNoButtonHeld)
{
    const pid_t pid = start();
    clickPanel(PanelButton::MouseLbtnDDclick);
    // The bare desktop, far from the panel.
    session.movePointer(900, 800);
    waitUntil("the drag's press", [&] { return session.buttonsDown(); });
    GetParam().end(session, pid, panel);
    const int status = session.waitForExit(pid);
    if (GetParam().orderly) {
        EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_TRUE(waitFor([&] { return !session.buttonsDown(); }))
        << "the drag's button is still held";
}

const EndRow kEndRows[] = {
    {"Sigterm", [](XSession&, pid_t pid, unsigned long) { kill(pid, SIGTERM); }},
    {"Sigint", [](XSession&, pid_t pid, unsigned long) { kill(pid, SIGINT); }},
    {"Sighup", [](XSession&, pid_t pid, unsigned long) { kill(pid, SIGHUP); }},
    {"WindowManagerClose",
     [](XSession& session, pid_t, unsigned long panel) { requestClose(session.display(), panel); }},
    {"Sigkill", [](XSession&, pid_t pid, unsigned long) { kill(pid, SIGKILL); }, false},
    {"Sigsegv", [](XSession&, pid_t pid, unsigned long) { kill(pid, SIGSEGV); }, false},
};
INSTANTIATE_TEST_SUITE_P(Ways, ClickdeckEnding, ::testing::ValuesIn(kEndRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The key-release watcher (deckguard) killed before the drag's press or while its button is
// down: clickdeck starts a new one at once and tells it what is held, so a clickdeck killed
// during the drag still leaves the button up.
struct WatcherRow {
    const char* name;
    bool dragFirst;
};

void PrintTo(const WatcherRow& row, std::ostream* out)
{
    *out << row.name;
}

class ClickdeckWatcherKilled : public ClickdeckE2E,
                               public ::testing::WithParamInterface<WatcherRow> {};

TEST_P(ClickdeckWatcherKilled, ANewWatcherLetsUpTheDragOfAKilledClickdeck)
{
    const pid_t pid = start();
    const std::string watcher = session.tempDir() + "/deckguard";
    std::set<pid_t> first;
    waitUntil("clickdeck's key-release watcher", [&] {
        first = processesOf(watcher);
        return first.size() == 1;
    });
    const auto killWatcher = [&] {
        kill(*first.begin(), SIGKILL);
        waitUntil("a new key-release watcher", [&] {
            const std::set<pid_t> now = processesOf(watcher);
            return now.size() == 1 && now != first;
        });
    };
    if (!GetParam().dragFirst)
        killWatcher();
    clickPanel(PanelButton::MouseLbtnDDclick);
    session.movePointer(900, 800);
    waitUntil("the drag's press", [&] { return session.buttonsDown(); });
    if (GetParam().dragFirst)
        killWatcher();

    // The drop comes by itself 5 s after the press: it must not have come yet.
    ASSERT_TRUE(session.buttonsDown()) << "the drag ended before clickdeck was killed";
    kill(pid, SIGKILL);
    session.waitForExit(pid);
    EXPECT_TRUE(waitFor([&] { return !session.buttonsDown(); }))
        << "the drag's button is still held";
}

const WatcherRow kWatcherRows[] = {
    {"WatcherKilledDuringTheDrag", true},
    {"WatcherKilledBeforeTheDrag", false},
};
INSTANTIATE_TEST_SUITE_P(Rows, ClickdeckWatcherKilled, ::testing::ValuesIn(kWatcherRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Under a window manager that grabs every press on its clients and lets it through only
// once it has handled it (openbox's own default bindings focus and raise on a press), the
// clicks still arrive whole: the panel's own rest click, and a double click in a terminal.
class ClickdeckUnderAGrabbingWindowManager : public ::testing::Test {
protected:
    static XSessionOptions bare()
    {
        XSessionOptions options;
        options.windowManager = WindowManager::None;
        return options;
    }
    void SetUp() override
    {
        session.spawn({"openbox", "--config-file", "/etc/xdg/openbox/rc.xml"});
        // A window mapped before openbox runs its event loop would stay unmanaged.
        waitUntil("openbox to answer a request", [&] {
            return windowManagerAnswers(session.display(), std::chrono::milliseconds(500));
        });
        program = session.installProgram("clickdeck");
        std::ofstream(session.tempDir() + "/setting.ini") << "[MouseSetting]\nDelay=1\n";
    }
    std::pair<int, int> centreOf(unsigned long panel, PanelButton id)
    {
        const auto g = session.geometry(panel);
        if (!g)
            throw std::runtime_error("the panel has no geometry");
        const kmouse::Place& p = kmouse::button(id).place;
        return {g->x + p.centreX(), g->y + p.centreY()};
    }

    XSession session{bare()};
    std::string program;
};

TEST_F(ClickdeckUnderAGrabbingWindowManager, RestingOnCloseEndsTheProgram)
{
    const pid_t pid = session.spawn({program});
    const auto [x, y] = centreOf(session.waitForWindow("Mouse"), PanelButton::BtnClose);
    session.movePointer(x, y);
    const int status = session.waitForExit(pid);
    EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_FALSE(session.buttonsDown());
}

TEST_F(ClickdeckUnderAGrabbingWindowManager, ADoubleClickSelectsAWord)
{
    session.spawn({"xterm", "-u8", "-title", "words", "-geometry", "40x5+600+300", "-e", "sh", "-c",
                   "printf 'alpha bravo charlie\\n'; exec sleep 600"});
    const auto words = session.geometry(session.waitForWindow("words"));
    ASSERT_TRUE(words);
    session.spawn({program});
    const auto [x, y] = centreOf(session.waitForWindow("Mouse"), PanelButton::MouseLbtnDBclick);
    session.movePointer(x, y);
    session.clickButton(1);
    ASSERT_TRUE(windowManagerAnswers(session.display(), kWaitLimit));
    const int cellWidth = (words->width - 4) / 40;
    session.movePointer(words->x + 2 + 8 * cellWidth + cellWidth / 2, words->y + 8);
    waitUntil("the PRIMARY selection to be \"bravo\"",
              [&] { return primarySelection(session.display()) == "bravo"; });
}

}  // namespace
}  // namespace dwell::test
