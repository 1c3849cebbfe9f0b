// The typing keyboard and the numeric pad on a private X desktop: the real tapdeck, an xterm
// running `cat > file` that keeps the keyboard focus throughout (what arrives lands in the
// file), and the pointer moved and clicked as a user would.

#include "platform/Platform.h"
#include "platform/x11/X11Platform.h"
#include "support/PanelGeometry.h"
#include "support/Tapdeck.h"
#include "support/XSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace dwell::test {
namespace {

// A delay long enough that no dwell fires while the pointer visits a key to click it.
constexpr int kClicksOnly = 10;

// tapdeck with one keyboard open and a terminal that holds the focus, on a desktop that
// starts with the US English layout alone.
class KeyboardE2E : public ::testing::Test {
protected:
    void SetUp() override { typed = session.tempDir() + "/typed.txt"; }

    // Starts tapdeck, a terminal holding the focus, and the keyboard that the launcher's
    // button opens (by a click on it); the launcher is rolled up out of the keyboard's way.
    void startWithKeyboard(const std::string& launcherButton, int delaySeconds = kClicksOnly)
    {
        tapdeck.writeSettings("[Keyboard]\nDelay Click=" + std::to_string(delaySeconds) + "\n");
        session.startCatTerminal(typed);
        terminal = session.focusedWindow();
        tapdeck.start();
        session.click("Main", launcherButton);
        session.waitForWindow(panel);
        tapdeck.rollUpLauncher();
    }

    void click(const std::string& control) { session.click(panel, control); }

    // Waits until the terminal's file holds a whole line; returns what it holds then.
    std::string typedLine()
    {
        waitUntil("a line ending in " + typed, [&] { return readFile(typed).ends_with('\n'); });
        return readFile(typed);
    }

    // Every key is up again; a key's release may follow its press by a moment.
    void expectNothingHeld(const std::string& when)
    {
        EXPECT_TRUE(waitFor([&] { return session.keysDown().empty(); }))
            << "a key is still held " << when;
    }

    XSession session;
    Tapdeck tapdeck{session};
    std::string panel;
    std::string typed;
    unsigned long terminal = 0;
};

// --- The typing keyboard -----------------------------------------------------------------------

struct TypingRow {
    const char* name;
    std::vector<std::string> clicks;
    std::string line;
};

void PrintTo(const TypingRow& row, std::ostream* out)
{
    *out << row.name;
}

class KTypeE2E : public KeyboardE2E, public ::testing::WithParamInterface<TypingRow> {
protected:
    KTypeE2E() { panel = "FormKtype"; }
};

TEST_P(KTypeE2E, ClickedKeysReachTheTerminalAsOneLine)
{
    const TypingRow& row = GetParam();
    startWithKeyboard("BtnKType");
    for (const std::string& control : row.clicks)
        click(control);
    EXPECT_EQ(typedLine(), row.line);
    EXPECT_EQ(session.focusedWindow(), terminal);
    expectNothingHeld("at the end");
}

const TypingRow kTypingRows[] = {
    // D W E L L; EN/TH asks for Thai, which the desktop lacks until then; A types FO FAN;
    // EN/TH asks for US English again.
    {"AWordThenAThaiCharacterAfterEnTh",
     {"Btn27", "Btn14", "Btn15", "Btn33", "Btn33", "BtnSpc", "BtnChangeFont", "Btn25",
      "BtnChangeFont", "Btn25", "BtnEnter"},
     "dwell ฟa\n"},
    // A click on Backspace presses it, as a click on any key does.
    {"BackspaceTabAndEnterActOnAClick",
     {"Btn25", "Btn26", "BtnBackspc", "BtnTab", "Btn27", "BtnEnter"},
     "a\td\n"},
    // Shift latched, A, Shift released: one capital, and the Shift key is up again.
    {"ALatchedShiftTypesOneCapital",
     {"BtnSHift", "Btn25", "BtnSHift", "Btn26", "BtnEnter"},
     "As\n"},
};
INSTANTIATE_TEST_SUITE_P(Clicks, KTypeE2E, ::testing::ValuesIn(kTypingRows),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The numeric pad ---------------------------------------------------------------------------

class KNumPadE2E : public KeyboardE2E {
protected:
    KNumPadE2E() { panel = "FormKNumPad"; }

    void SetUp() override
    {
        KeyboardE2E::SetUp();
        // An X client of the test's own that only reads the lock state, as any client may.
        std::string error;
        observer = createX11Platform(session.display(), error);
        if (!observer)
            throw std::runtime_error(error);
    }

    bool numLockOn() { return observer->GetKeyState(vk::NumLock) & 1; }

    std::unique_ptr<Platform> observer;
};

TEST_F(KNumPadE2E, TypesDigitsMinusAndPointWithNumLockOffBeforeAndAfter)
{
    startWithKeyboard("BtnKNumpad");
    ASSERT_FALSE(numLockOn());
    for (const char* control : {"Btnpad1", "Btnpad2", "BtnpadMinus", "BtnPaddot", "BtnEnterPad"})
        click(control);
    EXPECT_EQ(typedLine(), "12-.\n");
    EXPECT_FALSE(numLockOn());
    EXPECT_EQ(session.focusedWindow(), terminal);
    expectNothingHeld("at the end");
}

// Opening the pad hides the typing keyboard, and with it goes the Shift it latched: the
// pad's digits arrive as digits, not as Shift+End.
TEST_F(KNumPadE2E, AShiftLatchedOnTheTypingKeyboardIsLetGoWhenThePadReplacesIt)
{
    panel = "FormKtype";
    startWithKeyboard("BtnKType");
    click("BtnSHift");
    panel = "FormKNumPad";
    session.click("Main", "BtnRoll");  // the launcher rolls down again
    session.movePointer(1100, 60);
    const unsigned long launcher = session.waitForWindow("Main");
    waitUntil("the launcher to roll down", [&] {
        const auto g = session.geometry(launcher);
        return g && g->height >= windowRect("Main").height - 2;
    });
    session.click("Main", "BtnKNumpad");
    session.movePointer(1100, 60);
    session.waitForWindow(panel);
    waitUntil("the typing keyboard to be hidden", [&] { return !session.findWindow("FormKtype"); });
    expectNothingHeld("once the typing keyboard is hidden");
    click("Btnpad1");
    click("BtnEnterPad");
    EXPECT_EQ(typedLine(), "1\n");
    EXPECT_EQ(session.focusedWindow(), terminal);
    expectNothingHeld("at the end");
}

// Resting only: a rest on "Delay Click Mode" turns resting off, and a rest on it again turns
// it back on; in between, resting on a key types nothing.
TEST_F(KNumPadE2E, TheModeBoxGoesOffAndOnAgainByRest)
{
    startWithKeyboard("BtnKNumpad", 1);
    session.listenToKeys(terminal);
    const auto restOnBox = [&] {
        session.pointAt(panel, "RadioDelay");
        // Two and a half delays: the first flips the box, the rest of the rest flips it no
        // more (nothing outside the panel shows the box's state).
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        session.movePointer(1100, 60);
    };
    restOnBox();
    session.pointAt(panel, "Btnpad1");
    EXPECT_FALSE(
        waitFor([&] { return session.keyPressesSeen(terminal) > 0; }, std::chrono::seconds(3)))
        << "a key acted by rest while resting was off";
    session.movePointer(1100, 60);
    restOnBox();
    session.pointAt(panel, "Btnpad1");
    waitUntil("a key typed by rest once resting is on again",
              [&] { return session.keyPressesSeen(terminal) > 0; });
    session.movePointer(1100, 60);
    expectNothingHeld("at the end");
}

TEST_F(KNumPadE2E, NumTogglesTheRealNumLockAndDigitsTypeDigitsEitherWay)
{
    startWithKeyboard("BtnKNumpad");
    ASSERT_FALSE(numLockOn());
    click("BtnNumLock");
    waitUntil("Num Lock to be on", [&] { return numLockOn(); });
    click("Btnpad7");
    click("BtnEnterPad");
    EXPECT_EQ(typedLine(), "7\n");
    EXPECT_TRUE(numLockOn()) << "a digit leaves Num Lock as it was";
    click("BtnNumLock");
    waitUntil("Num Lock to be off again", [&] { return !numLockOn(); });
    EXPECT_EQ(session.focusedWindow(), terminal);
    expectNothingHeld("at the end");
}

}  // namespace
}  // namespace dwell::test
