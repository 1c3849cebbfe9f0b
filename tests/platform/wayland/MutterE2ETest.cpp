// tapdeck and clickdeck on a private headless GNOME compositor (Mutter), whose remote desktop
// takes their keys and clicks: a maximized foot terminal running `cat` into a file (what
// arrives lands in the file), the panels on Mutter's XWayland above it, and the pointer moved
// and clicked by the test's own remote-desktop session, as a hand would. Keys the test types
// itself go through the Wayland platform too (wayland-input-client), in sessions of their own.

#include "MutterSession.h"
#include "XWaylandFixture.h"
#include "support/Files.h"
#include "support/Wait.h"

#include "clickdeck/KmouseLayout.h"
#include "launchers/OpenAppButtons.h"
#include "support/PanelGeometry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace dwell::test {
namespace {

using namespace std::chrono_literals;

constexpr int kEvdevSpace = 57;

class TapdeckOnMutter : public XWaylandFixture<MutterSession> {
protected:
    TapdeckOnMutter() : XWaylandFixture(1250, 20) {}  // the terminal's top-right corner

    void SetUp() override
    {
        const std::string missing = MutterSession::missingPackages();
        if (!missing.empty())
            GTEST_SKIP() << "no headless GNOME compositor to test on: install " << missing
                         << " (scripts/setup.sh does)";
        const char* bin = std::getenv("DWELL_BIN_DIR");
        ASSERT_TRUE(bin) << "DWELL_BIN_DIR is not set";
        client = std::string(bin) + "/wayland-input-client";
        session = makeSession();
        typed = session->dir() + "/typed.txt";
    }

    // The desktop's keymap, its first layout active; Mutter's default (US English) when empty.
    virtual std::string desktopLayouts() const { return {}; }
    virtual std::unique_ptr<MutterSession> makeSession() const
    {
        return std::make_unique<MutterSession>(desktopLayouts());
    }

    // A maximized terminal that writes what it receives, byte for byte, into typed. It has the
    // focus once a key typed by the test reaches it (a space, which every layout has): its
    // first byte is taken as that proof and not written.
    void startTerminal(const std::string& before = "")
    {
        const std::string focused = session->dir() + "/terminal-focused";
        session->spawn({"foot", "--maximized", "sh", "-c",
                        "stty -icanon -echo; " + before + "head -c 1 > /dev/null; touch " + focused
                            + "; exec cat > " + typed});
        // The GNOME shell gives a new window no focus when input came after it was started
        // (the test's own keys, typed while the terminal starts): a click on the terminal
        // then gives it the focus, as a hand would.
        bool first = true;
        waitUntil("the terminal to have the focus", [&] {
            if (!first) {
                session->movePointer(640, 400);
                session->press();
                session->release();
            }
            first = false;
            // The hand's session has long been started: a new one (as type() makes) may lose
            // its first key while the shell takes up its new keyboard.
            session->tapKey(kEvdevSpace);
            return waitFor([&] { return ::access(focused.c_str(), F_OK) == 0; }, 2s);
        });
    }

    // Types text through the Wayland platform in a session of its own.
    void type(const std::string& text)
    {
        const std::string out = session->run({client, "type", text});
        (void)out;
    }

    // tapdeck resting-clicks after one second; the full keyboard opened by a click on the
    // launcher's "Normal" button.
    void startWithKeyboard()
    {
        startTerminal();
        tapdeck = session->spawn(
            {installForSession(session->dir(), "tapdeck", "[Keyboard]\nDelay Click=1\n")});
        const ScreenRect main = session->waitForXWindow("Main");
        const Rect normal = controlRect("Main", "BtnKFull");
        keyboard = clickUntilOpened(main.x + normal.centreX(), main.y + normal.centreY(),
                                    "FormKeyFull", "the full keyboard");
    }
    // Rests on a key that types nothing by itself (a latch) until the desktop has seen its
    // press or release: its idle time starts again once the key arrives.
    void restOnAModifier(const std::string& name)
    {
        const auto [x, y] = keyCentre(name);
        session->pointAtXWindow(x, y);
        // From here on the only input is what tapdeck sends.
        const auto rested = std::chrono::steady_clock::now();
        waitUntil(name + " sent by resting on it", [&] {
            const auto since = std::chrono::steady_clock::now() - rested;
            return session->idleMs()
                   < std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
        });
        pointAway();
    }
    int sessionsClosed()
    {
        int count = 0;
        const std::string log = session->log();
        for (size_t at = 0;
             (at = log.find("D-Bus client with active sessions vanished", at)) != std::string::npos;
             ++at)
            ++count;
        return count;
    }

    std::string client;
    pid_t tapdeck = 0;
};

TEST_F(TapdeckOnMutter, RestingOnKeysTypesUsTextWithShift)
{
    startWithKeyboard();
    restToType("Btn25", "a");
    // Shift latches, shifts what is typed while it is down, and a second rest lets it go.
    restOnAModifier("BtnSHift");
    restToType("Btn26", "aS");
    restOnAModifier("BtnSHift");
    restToType("Btn27", "aSd");
}

TEST_F(TapdeckOnMutter, AClickOnAPanelLeavesTheTerminalFocused)
{
    startWithKeyboard();
    const auto [x, y] = keyCentre("Btn27");
    session->clickXWindow(x, y);
    pointAway();
    waitForTyped("d");
    // The keys typed elsewhere go on arriving where they went: the terminal kept the focus.
    type("e");
    waitForTyped("de");
}

TEST_F(TapdeckOnMutter, AfterSigkillWithShiftLatchedTheNextKeyArrivesUnshifted)
{
    startWithKeyboard();
    const auto [x, y] = keyCentre("BtnSHift");
    const auto clicked = std::chrono::steady_clock::now();
    session->clickXWindow(x, y);
    pointAway();
    waitUntil("the latched Shift to reach the desktop", [&] {
        const auto since = std::chrono::steady_clock::now() - clicked;
        return session->idleMs()
               < std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    });
    const int closedBefore = sessionsClosed();
    session->kill(tapdeck);
    // Mutter ends a session whose bus connection is gone, and lets go of what it held.
    waitUntil("Mutter to end the killed program's session",
              [&] { return sessionsClosed() > closedBefore; });
    type("b");
    waitForTyped("b");
}

TEST_F(TapdeckOnMutter, ADragFromAnEmptySpotMovesThePanel)
{
    // Mutter manages the panels: a press on an empty spot hands the move to it.
    startWithKeyboard();
    const ScreenRect main = session->waitForXWindow("Main");
    const int x = main.x + 6, y = main.y + 100;  // left of every button
    session->pointAtXWindow(x, y);
    session->press();
    for (int step = 1; step <= 10; ++step)
        session->movePointer(x + 10 * step, y + 5 * step);
    session->release();
    pointAway();
    waitToFollow("Main", main.x, main.y);
    // The terminal still has the focus.
    type("f");
    waitForTyped("f");
}

// Where the desktop types Thai (its current input source), tapdeck's keys type Thai too: they
// go out as key positions through the desktop's own keymap.
class TapdeckOnMutterInThai : public TapdeckOnMutter {
protected:
    std::string desktopLayouts() const override { return "th,us"; }
};

TEST_F(TapdeckOnMutterInThai, KeysTypeThaiWhereTheDesktopTypesThai)
{
    startWithKeyboard();
    restToType("Btn25", "\u0e1f");
    restToType("Btn26", "\u0e1f\u0e2b");
}

TEST_F(TapdeckOnMutter, AProgramStartedFromTheLauncherGetsTheEnvironmentTapdeckWasStartedWith)
{
    // The Qt platform of the panels goes to Qt as an argument: nothing of it reaches the
    // environment of the programs that the launcher starts (a QT_QPA_PLATFORM=xcb there made
    // every Qt program of a Wayland desktop an X11 one).
    startTerminal();
    const std::string env = session->dir() + "/env.txt";
    tapdeck = session->spawn(
        {installForSession(session->dir(), "tapdeck",
                           "[Keyboard]\nDelay Click=1\n[openprogram]\ncalculator=sh -c \"env > "
                               + env + "\"\n")},
        {{"DWELLPAD_TEST_MARK", "the user's"}});
    const ScreenRect main = session->waitForXWindow("Main");
    const Rect open = controlRect("Main", "BtnKOpenApp");
    const ScreenRect launcher = clickUntilOpened(main.x + open.centreX(), main.y + open.centreY(),
                                                 openapp::kTitle, "the application launcher");
    const openapp::Place& calculator = openapp::kProgramButtons[0].place;
    session->clickXWindow(launcher.x + calculator.centreX(), launcher.y + calculator.centreY());
    pointAway();
    waitUntil("the started program's environment in " + env,
              [&] { return readFile(env).find('\n') != std::string::npos; });
    const std::string written = readFile(env);
    EXPECT_NE(written.find("\nDWELLPAD_TEST_MARK=the user's\n"), std::string::npos) << written;
    EXPECT_EQ(written.find("QT_QPA_PLATFORM="), std::string::npos) << written;
}

TEST_F(TapdeckOnMutter, ClickdecksLeftClickReachesTheTerminal)
{
    // The terminal reports mouse buttons (X10 mode): a press arrives as ESC [ M and the
    // button's byte, which cat writes into the file.
    startTerminal("printf '\\033[?1000h'; ");
    session->spawn({installForSession(session->dir(), "clickdeck", "[MouseSetting]\nDelay=1\n")});
    const ScreenRect panel = session->waitForXWindow("Mouse");
    const kmouse::Place& click = kmouse::button(PanelButton::MouseLbtnClick).place;
    session->clickXWindow(panel.x + click.centreX(), panel.y + click.centreY());
    // Onto the terminal, away from the panel, before clickdeck clicks a second later.
    session->movePointer(panel.x > 640 ? 100 : 1200, 700);
    waitUntil("the click reported by the terminal",
              [&] { return readFile(typed).find("\x1b[M ") != std::string::npos; });
}

// EN/TH under the whole GNOME shell on Wayland: it goes through the user's input sources and
// the shell's own switch binding, sent through tapdeck's remote-desktop session; the keys then
// type in the source the shell made active.
struct ShellRow {
    const char* name;
    const char* inputSources;  // the user's when the session starts
    bool shiftLatched = false;  // Shift latched first: RU under Thai, then a capital A
    std::string typed = "\u0e1fa";
};

void PrintTo(const ShellRow& row, std::ostream* out)
{
    *out << row.name;
}

class TapdeckOnGnomeShell : public TapdeckOnMutter, public ::testing::WithParamInterface<ShellRow> {
protected:
    void SetUp() override
    {
        if (const std::string missing = MutterSession::missingShellPackages(); !missing.empty())
            GTEST_SKIP() << "the GNOME shell cannot run here: install " << missing
                         << " (scripts/setup.sh does)";
        TapdeckOnMutter::SetUp();
    }
    std::unique_ptr<MutterSession> makeSession() const override
    {
        return std::make_unique<MutterSession>(MutterSession::GnomeShell{GetParam().inputSources});
    }
    // The source the shell made active: the first of its most recently used.
    bool activeIs(const std::string& layout)
    {
        return session->run({"gsettings", "get", "org.gnome.desktop.input-sources",
                             "mru-sources"})
            .starts_with("[('xkb', '" + layout + "')");
    }
};

TEST_P(TapdeckOnGnomeShell, EnThThenAKeyTypesThaiAndASecondEnThTypesUsAgain)
{
    const ShellRow& row = GetParam();
    startWithKeyboard();
    if (row.shiftLatched)
        restOnAModifier("BtnSHift");
    restOn("BtnChangeFont", "the shell to make Thai active", [&] { return activeIs("th"); });
    restToType("Btn25", row.typed.substr(0, 3));
    restOn("BtnChangeFont", "the shell to make US English active", [&] { return activeIs("us"); });
    restToType("Btn25", row.typed);
    EXPECT_NE(session->inputSources().find("('xkb', 'th')"), std::string::npos)
        << session->inputSources();
}

const ShellRow kShellRows[] = {
    {"ThaiAmongTheSources", "us,th"},
    // A user who has US English alone: EN/TH adds Thai to the input sources.
    {"UsAloneGetsThaiAdded", "us"},
    // The latch is let up while the binding goes out and held again afterwards.
    {"ALatchedShiftStaysLatched", "us,th", true, "\u0e24A"},
};
INSTANTIATE_TEST_SUITE_P(InputSources, TapdeckOnGnomeShell, ::testing::ValuesIn(kShellRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dwell::test
