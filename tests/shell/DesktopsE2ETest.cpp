// Each keyboard under the window managers that users run (openbox, KDE's kwin_x11, Xfce's
// xfwm4, the GNOME shell on Xorg): opened from the launcher, on screen, typing by rest and by
// click into a terminal that keeps the focus throughout. KWin hides a program's utility
// windows while another program is active, and a program that never takes the focus is
// never active; openbox does no such thing.

#include "keyboards/KfunctionKeys.h"
#include "support/PanelGeometry.h"
#include "support/Tapdeck.h"
#include "support/XSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

namespace dwell::test {
namespace {

struct KeyboardRow {
    const char* name;
    const char* launcherButton;
    const char* panel;
    const char* restedKey;
    const char* clickedKey;  // ends the line
    std::string line;
};

void PrintTo(const KeyboardRow& row, std::ostream* out)
{
    *out << row.name;
}

const KeyboardRow kKeyboards[] = {
    {"Normal", "BtnKFull", "FormKeyFull", "Btn25", "BtnEnter", "a\n"},
    {"TypeOnly", "BtnKType", "FormKtype", "Btn25", "BtnEnter", "a\n"},
    // F5 reaches the terminal as its escape sequence, which cat writes as it is.
    {"Function", "BtnKFunction", "FormKfunction", "BtnF5", "BtnEnter", "\x1b[15~\n"},
    {"Numpad", "BtnKNumpad", "FormKNumPad", "Btnpad7", "BtnEnterPad", "7\n"},
};

using DesktopParam = std::tuple<WindowManager, KeyboardRow>;

class KeyboardOnDesktop : public ::testing::TestWithParam<DesktopParam> {
protected:
    void SetUp() override
    {
        const WindowManager wm = std::get<0>(GetParam());
        const std::string missing = missingWindowManager(wm);
        if (!missing.empty())
            GTEST_SKIP() << windowManagerName(wm) << " is not installed: install " << missing
                         << " (scripts/setup.sh does)";
        XSessionOptions options;
        options.windowManager = wm;
        session = std::make_unique<XSession>(options);
        tapdeck = std::make_unique<Tapdeck>(*session);
    }

    // The centre of a control of a panel on screen; the function keyboard's from its table.
    std::pair<int, int> centre(unsigned long window, const std::string& panel,
                               const std::string& control)
    {
        Rect r;
        if (panel == "FormKfunction") {
            const auto& controls = kfunction::kControls;
            const auto* c = std::find_if(std::begin(controls), std::end(controls),
                                         [&](const KeyControl& k) { return control == k.name; });
            if (c == std::end(controls))
                throw std::runtime_error("the function keyboard has no " + control);
            r = {c->x, c->y, c->w, c->h};
        } else {
            r = controlRect(panel, control);
        }
        const auto g = session->geometry(window);
        if (!g)
            throw std::runtime_error(panel + " vanished");
        return {g->x + r.centreX(), g->y + r.centreY()};
    }
    void pointAway() { session->movePointer(1100, 60); }

    std::unique_ptr<XSession> session;
    std::unique_ptr<Tapdeck> tapdeck;
};

TEST_P(KeyboardOnDesktop, OpensFromTheLauncherAndTypesByRestAndByClick)
{
    const KeyboardRow& row = std::get<1>(GetParam());
    const std::string typed = session->tempDir() + "/typed.txt";
    session->startCatTerminal(typed);
    const unsigned long terminal = session->focusedWindow();
    ASSERT_NE(terminal, 0u);
    tapdeck->writeSettings("[Keyboard]\nDelay Click=1\n");
    tapdeck->start();
    session->listenToKeys(terminal);

    session->click("Main", row.launcherButton);
    pointAway();
    const unsigned long keyboard = session->waitForWindow(row.panel);
    EXPECT_EQ(session->focusedWindow(), terminal) << "the keyboard took the focus";
    // The terminal activated and raised again, as a click on it does: the keyboard stays
    // above it.
    session->focus(terminal);
    session->run({"xdotool", "windowraise", std::to_string(terminal)});
    EXPECT_TRUE(waitFor([&] { return session->stackedAbove(keyboard, terminal); }))
        << "the terminal covers the keyboard";

    const auto [restX, restY] = centre(keyboard, row.panel, row.restedKey);
    session->movePointer(restX, restY);
    waitUntil(std::string("a key typed by resting on ") + row.restedKey,
              [&] { return session->keyPressesSeen(terminal) > 0; });
    pointAway();

    const auto [clickX, clickY] = centre(keyboard, row.panel, row.clickedKey);
    session->clickAt(clickX, clickY);
    pointAway();
    waitUntil("a line in " + typed, [&] { return readFile(typed).ends_with('\n'); });
    EXPECT_EQ(readFile(typed), row.line);
    EXPECT_EQ(session->focusedWindow(), terminal) << "a key took the focus";
    EXPECT_TRUE(waitFor([&] { return session->keysDown().empty(); })) << "a key is still held";
}

INSTANTIATE_TEST_SUITE_P(
    WindowManagers, KeyboardOnDesktop,
    ::testing::Combine(::testing::Values(WindowManager::Openbox, WindowManager::Kwin,
                                         WindowManager::Xfwm4, WindowManager::GnomeShell),
                       ::testing::ValuesIn(kKeyboards)),
    [](const auto& info) {
        return std::string(windowManagerName(std::get<0>(info.param))) + "_"
               + std::get<1>(info.param).name;
    });

}  // namespace
}  // namespace dwell::test
