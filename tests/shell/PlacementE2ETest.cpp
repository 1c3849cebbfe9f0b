// Panels that never hide each other, on a private X desktop, opened as a user who can only
// rest the pointer opens them (Delay Click=1, the pointer moved, never a click): after each
// step, the window that shows at the centre of every control of the panels open is that
// control's own panel. tapdeck and clickdeck run as the separate programs they are, and
// learn each other's panels from the X server only.

#include "clickdeck/KmouseLayout.h"
#include "launchers/OpenAppButtons.h"
#include "support/Tapdeck.h"
#include "support/XSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace dwell::test {
namespace {

using namespace std::chrono_literals;
using openapp::Place;

const char* const kLauncherButtons[] = {"BtnRoll",    "BtnKFull",    "BtnKType",    "BtnKFunction",
                                        "BtnKNumpad", "BtnKOpenApp", "BtnKopenWeb", "BtnMouse",
                                        "BtnAbout",   "BtnExit"};

// A control of a panel, on the screen.
struct Spot {
    std::string what;
    int x, y;
};

class PlacementE2E : public ::testing::Test {
protected:
    explicit PlacementE2E(std::string screenSize = "1280x1024x24")
        : screen(std::move(screenSize)), session(options(screen)), tapdeck(session)
    {
    }
    static XSessionOptions options(const std::string& screen)
    {
        XSessionOptions o;
        o.screen = screen;
        return o;
    }

    void start(const std::map<std::string, std::string>& env = {})
    {
        session.installProgram("clickdeck");  // beside tapdeck, where the launcher looks
        tapdeck.writeSettings("[Keyboard]\nDelay Click=1\n[MouseSetting]\nDelay=1\n");
        tapdeck.start(env);
        launcher = session.waitForWindow("Main");
    }

    // The bottom-right corner of the screen, where no panel goes.
    void pointAway() { session.movePointer(screenWidth() - 2, screenHeight() - 2); }
    int screenWidth() const { return std::stoi(screen.substr(0, screen.find('x'))); }
    int screenHeight() const
    {
        const auto first = screen.find('x');
        return std::stoi(screen.substr(first + 1, screen.find('x', first + 1) - first - 1));
    }

    // Rests the pointer on a control of window until the window titled opens shows, then
    // takes the pointer away.
    unsigned long restToOpen(const std::string& window, Place place, const std::string& opens)
    {
        const auto g = session.geometry(session.waitForWindow(window));
        if (!g)
            throw std::runtime_error(window + " vanished");
        session.movePointer(g->x + place.centreX(), g->y + place.centreY());
        const unsigned long opened = session.waitForWindow(opens);
        pointAway();
        return opened;
    }
    unsigned long restToOpen(const std::string& window, const std::string& control,
                             const std::string& opens)
    {
        const Rect r = controlRect(window, control);
        return restToOpen(window, Place{r.x, r.y, r.width, r.height}, opens);
    }

    // The centres of controls given in window's client coordinates.
    std::vector<Spot> spotsOf(unsigned long window, const std::string& name,
                              const std::vector<std::pair<std::string, Rect>>& controls)
    {
        const auto g = session.geometry(window);
        if (!g)
            throw std::runtime_error(name + " vanished");
        std::vector<Spot> out;
        for (const auto& [control, r] : controls)
            out.push_back({name + " " + control, g->x + r.centreX(), g->y + r.centreY()});
        return out;
    }
    std::vector<Spot> launcherSpots()
    {
        std::vector<std::pair<std::string, Rect>> controls;
        for (const char* b : kLauncherButtons)
            controls.emplace_back(b, controlRect("Main", b));
        return spotsOf(launcher, "the launcher's", controls);
    }
    std::vector<Spot> clickdeckSpots(unsigned long mouse)
    {
        std::vector<std::pair<std::string, Rect>> controls;
        for (const kmouse::Button& b : kmouse::kButtons)
            controls.emplace_back(b.name,
                                  Rect{b.place.x, b.place.y, b.place.width, b.place.height});
        const kmouse::Place& s = kmouse::kStatus;
        controls.emplace_back("PanelStatus", Rect{s.x, s.y, s.width, s.height});
        return spotsOf(mouse, "clickdeck's", controls);
    }
    std::vector<Spot> setupSpots(unsigned long setup)
    {
        namespace su = openapp::setup;
        std::vector<std::pair<std::string, Rect>> controls;
        const auto add = [&](std::string name, openapp::Place p) {
            controls.emplace_back(std::move(name), Rect{p.x, p.y, p.width, p.height});
        };
        for (int slot = 1; slot <= 4; ++slot) {
            const std::string n = std::to_string(slot);
            add("EditName" + n, su::inFrame(slot, su::kName));
            add("EditFile" + n, su::inFrame(slot, su::kFile));
            add("BtnFile" + n, su::inFrame(slot, su::kFileSet));
        }
        add("BtnOK", su::kOk);
        add("BtnCancel", su::kCancel);
        return spotsOf(setup, "the setup's", controls);
    }

    // Waits until every spot shows its own window (a dialog may still be moving into the
    // frame its window manager gave it), then expects so, naming each spot that does not.
    void expectShowing(unsigned long window, const std::vector<Spot>& spots)
    {
        const auto allShow = [&] {
            for (const Spot& s : spots)
                if (session.windowAt(s.x, s.y) != window)
                    return false;
            return true;
        };
        if (waitFor(allShow, 3s))
            return;
        for (const Spot& s : spots) {
            const unsigned long at = session.windowAt(s.x, s.y);
            EXPECT_EQ(at, window) << s.what << " at " << s.x << "," << s.y << " lies under "
                                  << titleOf(at);
        }
    }
    std::string titleOf(unsigned long window)
    {
        for (const char* t : {"Main", "FormKtype", "FormKeyFull", "FormOpenApp", "Mouse",
                              openapp::setup::kTitle, openapp::kChooserTitle})
            if (session.findWindow(t) == window)
                return t;
        return window ? "another window" : "the bare desktop";
    }

    const std::string screen;  // as Xvfb takes it: 1280x1024x24
    XSession session;
    Tapdeck tapdeck;
    unsigned long launcher = 0;
};

TEST_F(PlacementE2E, TheLaunchersButtonsShowAfterTypeOnlyAndAfterOpenApplication)
{
    start();
    restToOpen("Main", "BtnKType", "FormKtype");
    expectShowing(launcher, launcherSpots());
    restToOpen("Main", "BtnKOpenApp", openapp::kTitle);
    expectShowing(launcher, launcherSpots());
}

TEST_F(PlacementE2E, ClickdecksControlsShowAfterTypeOnlyAndAfterNormal)
{
    start();
    const unsigned long mouse = restToOpen("Main", "BtnMouse", "Mouse");
    expectShowing(mouse, clickdeckSpots(mouse));
    restToOpen("Main", "BtnKType", "FormKtype");
    expectShowing(mouse, clickdeckSpots(mouse));
    expectShowing(launcher, launcherSpots());
    const unsigned long full = restToOpen("Main", "BtnKFull", "FormKeyFull");
    expectShowing(mouse, clickdeckSpots(mouse));
    expectShowing(launcher, launcherSpots());
    expectShowing(full, spotsOf(full, "the full keyboard's", controlsOf("FormKeyFull")));
}

// clickdeck, started after the full keyboard, learns where the keyboard's keys are from the X
// server alone and leaves them showing.
TEST_F(PlacementE2E, ClickdeckStartedAfterNormalLeavesTheKeyboardsKeysShowing)
{
    start();
    const unsigned long full = restToOpen("Main", "BtnKFull", "FormKeyFull");
    const unsigned long mouse = restToOpen("Main", "BtnMouse", "Mouse");
    expectShowing(full, spotsOf(full, "the full keyboard's", controlsOf("FormKeyFull")));
    expectShowing(mouse, clickdeckSpots(mouse));
    expectShowing(launcher, launcherSpots());
}

// The custom setup is typed into with the typing keyboard: its fields, its "..." and OK and
// Cancel show, and so do the keyboard's keys, whichever of the two opened first.
TEST_F(PlacementE2E, TheSetupAndTheTypingKeyboardShowWhicheverCameFirst)
{
    start();
    const unsigned long typing = restToOpen("Main", "BtnKType", "FormKtype");
    restToOpen("Main", "BtnKOpenApp", openapp::kTitle);
    const unsigned long setup = restToOpen(
        openapp::kTitle, openapp::customSetPlace(openapp::kCustomSlots[0]), openapp::setup::kTitle);
    expectShowing(setup, setupSpots(setup));
    expectShowing(typing, spotsOf(typing, "the typing keyboard's", controlsOf("FormKtype")));
    expectShowing(launcher, launcherSpots());
}

TEST_F(PlacementE2E, TheTypingKeyboardOpenedAfterTheSetupGoesBesideIt)
{
    start();
    restToOpen("Main", "BtnKOpenApp", openapp::kTitle);
    const unsigned long setup = restToOpen(
        openapp::kTitle, openapp::customSetPlace(openapp::kCustomSlots[0]), openapp::setup::kTitle);
    expectShowing(setup, setupSpots(setup));
    const unsigned long typing = restToOpen("Main", "BtnKType", "FormKtype");
    expectShowing(setup, setupSpots(setup));
    expectShowing(typing, spotsOf(typing, "the typing keyboard's", controlsOf("FormKtype")));
    expectShowing(launcher, launcherSpots());
}

// The file chooser is Qt's own dialog: its buttons and its file name field are found where a
// screen reader finds them, through AT-SPI on a private accessibility bus.
class ChooserPlacementE2E : public PlacementE2E {
protected:
    void SetUp() override
    {
        const std::string busLauncher = "/usr/libexec/at-spi-bus-launcher";
        if (!std::filesystem::exists(busLauncher)
            || session.run({kPython, "-c", "import pyatspi; print('ok')"}) != "ok\n")
            GTEST_SKIP() << "no AT-SPI to find the chooser's buttons with: install at-spi2-core "
                            "and python3-pyatspi (scripts/setup.sh does)";
        const std::string busPath = session.tempDir() + "/session-bus";
        bus = "unix:path=" + busPath;
        session.spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + bus});
        waitUntil("the private session bus", [&] { return std::filesystem::exists(busPath); });
        session.spawn({busLauncher, "--launch-immediately"}, {{"DBUS_SESSION_BUS_ADDRESS", bus}});
        start({{"DBUS_SESSION_BUS_ADDRESS", bus}, {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"}});
    }

    unsigned long openChooser()
    {
        return restToOpen(openapp::kTitle, openapp::kOtherSet, openapp::kChooserTitle);
    }

    // The push buttons and text fields of the chooser that show, on the screen.
    std::vector<Spot> chooserSpots()
    {
        const std::string script = session.tempDir() + "/chooser.py";
        std::ofstream(script) << R"(import pyatspi, sys
def walk(node):
    role = node.getRoleName()
    states = node.getState()
    if role in ("push button", "text") and states.contains(pyatspi.STATE_SHOWING):
        e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if e.width > 0 and e.height > 0:
            print("%s %s|%d|%d" % (role, node.name, e.x + e.width // 2, e.y + e.height // 2))
    for i in range(node.childCount):
        walk(node.getChildAtIndex(i))
for app in pyatspi.Registry.getDesktop(0):
    if app is None:
        continue
    for window in app:
        if window.name == sys.argv[1]:
            walk(window)
)";
        std::vector<Spot> spots;
        waitUntil("the chooser's buttons on the accessibility bus", [&] {
            spots.clear();
            std::istringstream lines(session.run({"env", "DBUS_SESSION_BUS_ADDRESS=" + bus, kPython,
                                                  script, openapp::kChooserTitle}));
            for (std::string line; std::getline(lines, line);) {
                const auto a = line.find('|'), b = line.rfind('|');
                if (a == std::string::npos || a == b)
                    continue;
                spots.push_back({"the chooser's " + line.substr(0, a),
                                 std::stoi(line.substr(a + 1, b - a - 1)),
                                 std::stoi(line.substr(b + 1))});
            }
            return spots.size() >= 3;  // Open, Cancel and the file name at least
        });
        return spots;
    }

    static constexpr const char* kPython = "/usr/bin/python3";
    std::string bus;
};

TEST_F(ChooserPlacementE2E, TheChooserOpenedWithTheTypingKeyboardOpenGoesBesideIt)
{
    const unsigned long typing = restToOpen("Main", "BtnKType", "FormKtype");
    restToOpen("Main", "BtnKOpenApp", openapp::kTitle);
    const unsigned long chooser = openChooser();
    expectShowing(chooser, chooserSpots());
    expectShowing(typing, spotsOf(typing, "the typing keyboard's", controlsOf("FormKtype")));
    expectShowing(launcher, launcherSpots());
}

TEST_F(ChooserPlacementE2E, TheTypingKeyboardOpenedAfterTheChooserGoesBesideIt)
{
    restToOpen("Main", "BtnKOpenApp", openapp::kTitle);
    const unsigned long chooser = openChooser();
    expectShowing(chooser, chooserSpots());
    const unsigned long typing = restToOpen("Main", "BtnKType", "FormKtype");
    expectShowing(chooser, chooserSpots());
    expectShowing(typing, spotsOf(typing, "the typing keyboard's", controlsOf("FormKtype")));
    expectShowing(launcher, launcherSpots());
}

// On the smallest screen users have, the launcher and the full keyboard both show whole.
class SmallScreenPlacementE2E : public PlacementE2E {
protected:
    SmallScreenPlacementE2E() : PlacementE2E("1024x768x24") {}
};

TEST_F(SmallScreenPlacementE2E, TheLauncherAndTheFullKeyboardLeaveEachOthersControlsUncovered)
{
    start();
    const unsigned long full = restToOpen("Main", "BtnKFull", "FormKeyFull");
    expectShowing(launcher, launcherSpots());
    expectShowing(full, spotsOf(full, "the full keyboard's", controlsOf("FormKeyFull")));
}

}  // namespace
}  // namespace dwell::test
