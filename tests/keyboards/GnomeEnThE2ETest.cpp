// EN/TH on GNOME on Xorg: the GNOME shell in X11 mode on a private X desktop, the real tapdeck
// and an xterm running `cat > file` that keeps the focus. The shell owns the keyboard layout
// and puts back any group another client locks, so EN/TH goes through the user's input
// sources and the shell's own switch binding; a key then types the character of the layout the
// shell made active.

#include "support/PanelGeometry.h"
#include "support/Tapdeck.h"
#include "support/XSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace dwell::test {

namespace {

struct EnThRow {
    const char* name;
    const char* launcherButton;
    const char* panel;
    const char* sources;  // the user's input sources when the session starts
    std::vector<std::string> clicks;
    std::string line;
    // Whether tapdeck learns of GNOME from XDG_CURRENT_DESKTOP; without it, from the window
    // manager's name.
    bool desktopNamed = true;
};

void PrintTo(const EnThRow& row, std::ostream* out)
{
    *out << row.name;
}

// EN/TH, A, EN/TH, A, Enter: Thai's FO FAN, then US English's a.
const std::vector<std::string> kThaiThenUs = {"BtnChangeFont", "Btn25", "BtnChangeFont", "Btn25",
                                              "BtnEnter"};

const EnThRow kRows[] = {
    {"FullKeyboard", "BtnKFull", "FormKeyFull", "us,th", kThaiThenUs, "\u0E1Fa\n"},
    {"TypingKeyboard", "BtnKType", "FormKtype", "us,th", kThaiThenUs, "\u0E1Fa\n"},
    // A user who has US English alone: EN/TH adds Thai to the input sources.
    {"FullKeyboardAddsThai", "BtnKFull", "FormKeyFull", "us", kThaiThenUs, "\u0E1Fa\n"},
    {"TypingKeyboardAddsThai", "BtnKType", "FormKtype", "us", kThaiThenUs, "\u0E1Fa\n"},
    // A latched Shift stays latched across both switches: RU under Thai, then a capital A.
    {"FullKeyboardWithShiftLatched",
     "BtnKFull",
     "FormKeyFull",
     "us,th",
     {"BtnSHift", "BtnChangeFont", "Btn25", "BtnChangeFont", "Btn25", "BtnSHift", "BtnEnter"},
     "\u0E24A\n"},
    // Started where XDG_CURRENT_DESKTOP is not set (a service, a terminal that dropped it).
    {"FullKeyboardDesktopUnnamed", "BtnKFull", "FormKeyFull", "us,th", kThaiThenUs, "\u0E1Fa\n",
     false},
};

// A delay long enough that no dwell fires while the pointer visits a key to click it.
constexpr int kClicksOnly = 10;

// The GNOME shell with the given input sources, a terminal holding the focus, and tapdeck
// with one keyboard open (by a click on the launcher) and the launcher rolled up out of its
// way (on top, it may cover the keyboard's EN/TH).
class GnomeDesktop {
public:
    // Skipped, naming the packages, where the GNOME shell is not installed.
    static std::string missing() { return missingWindowManager(WindowManager::GnomeShell); }

    explicit GnomeDesktop(const std::string& sources)
        : session([&] {
              XSessionOptions options;
              options.windowManager = WindowManager::GnomeShell;
              options.layouts = sources;
              return options;
          }()),
          tapdeck(session),
          typed(session.tempDir() + "/typed.txt")
    {
    }

    void openKeyboard(const std::string& launcherButton, const std::string& keyboard,
                      bool desktopNamed = true)
    {
        tapdeck.writeSettings("[Keyboard]\nDelay Click=" + std::to_string(kClicksOnly) + "\n");
        session.startCatTerminal(typed);
        terminal = session.focusedWindow();
        if (desktopNamed)
            tapdeck.start();
        else
            tapdeck.start({{"XDG_CURRENT_DESKTOP", ""}});
        session.click("Main", launcherButton);
        session.waitForWindow(keyboard);
        tapdeck.rollUpLauncher();
    }

    // Waits until the terminal's file holds a whole line; returns what it holds then.
    std::string typedLine()
    {
        waitUntil("a line in " + typed, [&] { return readFile(typed).ends_with('\n'); });
        return readFile(typed);
    }

    // Returns once the shell has run its main loop since everything sent before: the shell
    // took a binding that came right after a click and a key for a plain key now and then
    // (the space reached the terminal, 8 of 20 runs; none of 25 after this).
    void waitForShell() { session.waitForWindowManager(); }

    // Waits until the shell has switched away from the group and has let the keyboard and the
    // pointer go again: its switcher holds both for a moment after the switch, and a click
    // then is the switcher's (a user sees the switch before the next click).
    void waitForSwitchFrom(int group)
    {
        waitUntil("the shell to switch its input source",
                  [&] { return session.keyboardGroup() != group; });
        waitForShell();
    }

    // The user's input sources as gsettings prints them.
    std::string inputSources()
    {
        return session.run({"gsettings", "get", "org.gnome.desktop.input-sources", "sources"});
    }

    XSession session;
    Tapdeck tapdeck;
    std::string typed;
    unsigned long terminal = 0;
};

class GnomeEnTh : public ::testing::TestWithParam<EnThRow> {
protected:
    void SetUp() override
    {
        if (const std::string missing = GnomeDesktop::missing(); !missing.empty())
            GTEST_SKIP() << "the GNOME shell is not installed: install " << missing
                         << " (scripts/setup.sh does)";
        desk = std::make_unique<GnomeDesktop>(GetParam().sources);
    }

    std::unique_ptr<GnomeDesktop> desk;
};

TEST_P(GnomeEnTh, EnThThenAKeyTypesThaiAndASecondEnThTypesUsAgain)
{
    const EnThRow& row = GetParam();
    desk->openKeyboard(row.launcherButton, row.panel, row.desktopNamed);
    for (const std::string& control : row.clicks) {
        const int group = desk->session.keyboardGroup();
        desk->session.click(row.panel, control);
        if (control == "BtnChangeFont")
            desk->waitForSwitchFrom(group);
    }
    desk->session.movePointer(1100, 60);

    EXPECT_EQ(desk->typedLine(), row.line);
    EXPECT_NE(desk->inputSources().find("('xkb', 'th')"), std::string::npos)
        << desk->inputSources();
    EXPECT_EQ(desk->session.focusedWindow(), desk->terminal) << "the switch took the focus";
    EXPECT_TRUE(waitFor([&] { return desk->session.keysDown().empty(); })) << "a key is still held";
}

INSTANTIATE_TEST_SUITE_P(Keyboards, GnomeEnTh, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The shell counted a click on a panel as a focus change that the panel declined, and when
// the grab of its next switcher ended it gave the focus to no window: after one key clicked
// on a keyboard, the user's own Super+Space left the application without the focus.
TEST(GnomePanels, AfterAClickOnAPanelTheUsersOwnSwitchLeavesTheFocusWithTheApplication)
{
    if (const std::string missing = GnomeDesktop::missing(); !missing.empty())
        GTEST_SKIP() << "the GNOME shell is not installed: install " << missing
                     << " (scripts/setup.sh does)";
    GnomeDesktop desk("us,th");
    desk.openKeyboard("BtnKFull", "FormKeyFull");
    desk.session.listenToKeys(desk.terminal);
    desk.session.click("FormKeyFull", "Btn25");
    desk.session.movePointer(1100, 60);
    // The A is the program's, sent once it has the click: the binding must come after it.
    waitUntil("the A typed by the click to reach the terminal and be let go", [&] {
        return desk.session.keyPressesSeen(desk.terminal) > 0 && desk.session.keysDown().empty();
    });
    // The user's Super+Space, its keys sent in one go as the keyboards send a binding.
    desk.waitForShell();
    desk.session.tapChord({"Super_L", "space"});
    waitUntil("the shell to switch to Thai", [&] { return desk.session.keyboardGroup() == 1; });
    EXPECT_EQ(desk.session.focusedWindow(), desk.terminal)
        << "the switch left the terminal without the focus";
    desk.session.click("FormKeyFull", "Btn25");
    desk.session.click("FormKeyFull", "BtnEnter");
    EXPECT_EQ(desk.typedLine(), "a\u0E1F\n");
}

}  // namespace
}  // namespace dwell::test
