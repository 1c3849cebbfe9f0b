// The Wayland Platform and the programs on a private headless sway: a foot terminal running
// `cat` into a file (what arrives lands in the file), tapdeck and clickdeck on XWayland, and
// the seat's cursor moved and clicked through sway's own commands, as a hand would.
//
// One virtual keyboard of the test's own lives through each test: a headless seat has no
// keyboard of its own, and a key sent right after a seat gains one can reach no client.

#include "SwaySession.h"
#include "XWaylandFixture.h"

#include "clickdeck/KmouseLayout.h"
#include "platform/wayland/WaylandPlatform.h"
#include "support/PanelGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace dwell::test {
namespace {

namespace fs = std::filesystem;

class WaylandE2E : public XWaylandFixture<SwaySession> {
protected:
    WaylandE2E() : XWaylandFixture(1100, 60) {}  // right of the panels, on the terminal

    void SetUp() override
    {
        const std::string missing = SwaySession::missingPackages();
        if (!missing.empty())
            GTEST_SKIP() << "no headless Wayland compositor to test on: install " << missing
                         << " (scripts/setup.sh does)";
        session = std::make_unique<SwaySession>();
        typed = session->dir() + "/typed.txt";
        PlatformStart started = createWaylandPlatform(session->waylandSocket());
        ASSERT_TRUE(started.platform) << started.error;
        EXPECT_TRUE(started.windows.bypassWindowManager) << "sway is a wlroots compositor";
        keeper = std::move(started.platform);
    }

    // A terminal that writes what it receives, byte for byte, into typed.
    void startTerminal(const std::string& appId = "target")
    {
        session->startFoot(appId, "stty -icanon -echo; exec cat > " + typed);
    }

    // Types text with the keeper's keyboard: each character's key, Shift as its state says.
    void type(Platform& platform, const std::u32string& text)
    {
        for (char32_t c : text) {
            const uint16_t key = platform.VkKeyScan(c);
            ASSERT_NE(key, 0xFFFF) << "no key types U+" << std::hex << unsigned(c);
            const uint8_t vkCode = key & 0xFF;
            const bool shifted = (key >> 8) & 1;
            if (shifted)
                platform.keybd_event(vk::Shift, 0, 0);
            platform.keybd_event(vkCode, 0, 0);
            platform.keybd_event(vkCode, 0, KEYEVENTF_KEYUP);
            if (shifted)
                platform.keybd_event(vk::Shift, 0, KEYEVENTF_KEYUP);
        }
    }

    std::string installProgram(const std::string& name, const std::string& settings)
    {
        return installForSession(session->dir(), name, settings);
    }

    std::unique_ptr<Platform> keeper;
};

// --- The Platform itself -------------------------------------------------------------------

struct TypingRow {
    const char* name;
    const char* layout;  // loaded and activated first
    std::u32string text;
    std::string arrives;
};

void PrintTo(const TypingRow& row, std::ostream* out)
{
    *out << row.name;
}

class WaylandTyping : public WaylandE2E, public ::testing::WithParamInterface<TypingRow> {};

TEST_P(WaylandTyping, ArrivesInTheFocusedTerminal)
{
    const TypingRow& row = GetParam();
    startTerminal();
    keeper->LoadKeyboardLayout(row.layout, KLF_ACTIVATE);
    EXPECT_EQ(keeper->GetKeyboardLayoutName(), row.layout);
    type(*keeper, row.text);
    waitForTyped(row.arrives);
    EXPECT_EQ(keeper->GetKeyState(vk::Shift) & 0x8000, 0);
}

const TypingRow kTypingRows[] = {
    // Shift reaches the client only as modifier state, which this also proves.
    {"UsTextWithShiftedCharacters", kLayoutUsEnglish, U"Hello, World! 42 c*/.",
     "Hello, World! 42 c*/."},
    // Our own keymap has Thai: the desktop needs no Thai layout.
    {"ThaiWithVowelsAndToneMarks", kLayoutThai, U"ฟหกดเ้่าสวง", "ฟหกดเ้่าสวง"},
    // A layout the keymap lacks is added to it.
    {"AGermanLayoutLoadedLater", "00000407", U"zy", "zy"},
};
INSTANTIATE_TEST_SUITE_P(Layouts, WaylandTyping, ::testing::ValuesIn(kTypingRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaylandE2E, CapsLockSetByUsShiftsLettersAndReadsBack)
{
    startTerminal();
    keeper->SetKeyToggled(vk::Capital, true);
    EXPECT_EQ(keeper->GetKeyState(vk::Capital) & 1, 1);
    type(*keeper, U"ab");
    keeper->SetKeyToggled(vk::Capital, false);
    EXPECT_EQ(keeper->GetKeyState(vk::Capital) & 1, 0);
    type(*keeper, U"c");
    waitForTyped("ABc");
}

TEST_F(WaylandE2E, ReleaseAllHeldLetsGoOfAHeldShift)
{
    startTerminal();
    keeper->keybd_event(vk::Shift, 0, 0);
    EXPECT_NE(keeper->GetKeyState(vk::Shift) & 0x8000, 0);
    keeper->ReleaseAllHeld();
    EXPECT_EQ(keeper->GetKeyState(vk::Shift) & 0x8000, 0);
    type(*keeper, U"a");
    waitForTyped("a");
}

TEST_F(WaylandE2E, FindsAWindowByTitleAndActivatesIt)
{
    session->startFoot("first", "exec sleep 600");
    session->startFoot("second", "exec sleep 600");
    const WindowId first = keeper->FindWindow("first");
    ASSERT_NE(first, 0u);
    EXPECT_EQ(keeper->GetWindowText(first, 100), "first");
    EXPECT_EQ(keeper->GetWindowText(first, 3), "fir");
    EXPECT_EQ(keeper->FindWindow("third"), 0u);
    EXPECT_EQ(keeper->EnumWindows().size(), 2u);
    keeper->SendMessage(first, WM_SYSCOMMAND, SC_HOTKEY, 0);
    waitUntil("the first terminal to have the focus",
              [&] { return session->focusedAppId() == "first"; });
}

// --- tapdeck and clickdeck on XWayland -----------------------------------------------------

class TapdeckOnSway : public WaylandE2E {
protected:
    // tapdeck resting-clicks after one second, its panels drawn at scale ([Display] Scale);
    // the full keyboard opened by a click on the launcher's "Normal" button.
    void startWithKeyboard(double panelScale = 1)
    {
        scale = panelScale;
        startTerminal();
        std::string settings = "[Keyboard]\nDelay Click=1\n";
        if (scale != 1)
            settings += "[Display]\nScale=" + std::to_string(scale) + "\n";
        tapdeck = session->spawn({installProgram("tapdeck", settings)});
        const Rect main = scaled(windowRect("Main"));
        session->waitForXWindow("Main");
        const Rect normal = scaled(controlRect("Main", "BtnKFull"));
        keyboard = clickUntilOpened(main.x + normal.centreX(), main.y + normal.centreY(),
                                    "FormKeyFull", "the full keyboard");
    }
    // A drag from x, y by the seat's first button, in five jumps of 20, 10.
    void dragBySeat(int x, int y)
    {
        session->pointAtXWindow(x, y);
        session->swaymsg({"seat", "seat0", "cursor", "press", "button1"});
        for (int step = 1; step <= 5; ++step)
            session->movePointer(x + 20 * step, y + 10 * step);
        session->swaymsg({"seat", "seat0", "cursor", "release", "button1"});
        pointAway();
    }
    // The test's own keyboard stays in group 0: a keyboard in group 1 is tapdeck's.
    bool tapdeckTypesThai()
    {
        const std::vector<int> layouts = session->virtualKeyboardLayouts();
        return std::find(layouts.begin(), layouts.end(), 1) != layouts.end();
    }

    pid_t tapdeck = 0;
};

TEST_F(TapdeckOnSway, RestingOnKeysTypesUsThenThaiAfterEnTh)
{
    startWithKeyboard();
    restToType("Btn25", "a");
    restToType("Btn26", "as");
    restOn("BtnChangeFont", "tapdeck's keyboard to switch to Thai",
           [&] { return tapdeckTypesThai(); });
    restToType("Btn25", "as\u0e1f");
    EXPECT_EQ(session->focusedAppId(), "target");
}

TEST_F(TapdeckOnSway, AClickOnAPanelLeavesTheTerminalFocused)
{
    startWithKeyboard();
    const auto [x, y] = keyCentre("Btn27");
    session->clickXWindow(x, y);
    pointAway();
    waitForTyped("d");
    EXPECT_EQ(session->focusedAppId(), "target");
    // The keys go on arriving where they went.
    type(*keeper, U"e");
    waitForTyped("de");
}

TEST_F(TapdeckOnSway, AfterSigkillNothingIsHeld)
{
    startWithKeyboard();
    ASSERT_EQ(session->virtualKeyboards(), 2);
    // A latched Shift is a key held down until the next character.
    const auto [x, y] = keyCentre("BtnSHift");
    session->clickXWindow(x, y);
    pointAway();
    session->kill(tapdeck);
    // sway releases a destroyed virtual keyboard's keys with it.
    waitUntil("tapdeck's virtual keyboard to be gone",
              [&] { return session->virtualKeyboards() == 1; });
    type(*keeper, U"b");
    waitForTyped("b");
}

TEST_F(TapdeckOnSway, ADragFromAnEmptySpotMovesThePanelWithThePointer)
{
    // No window manager moves a panel that bypasses it: the panel moves itself. XWayland
    // can drop a lone motion that comes while the panel's own move is under way, so a drag
    // of five jumps lands within one jump of the pointer (a hand's drag, many small
    // motions, catches up), and nowhere beyond it.
    startWithKeyboard();
    const Rect main = windowRect("Main");
    dragBySeat(main.x + 6, main.y + 100);  // left of every button
    const ScreenRect now = waitToFollow("Main", main.x, main.y);
    EXPECT_LE(now.x, main.x + 100);
    EXPECT_LE(now.y, main.y + 50);
    EXPECT_EQ(session->focusedAppId(), "target");
}

// [Display] Scale on XWayland: the panels are drawn larger, and resting and the panels' own
// drag work in the larger pixels (XWayland's screen is 1280 x 800, so 1.5 is what fits).
TEST_F(TapdeckOnSway, AtScaleOneAndAHalfRestingTypesAndADragMovesThePanel)
{
    startWithKeyboard(1.5);
    restToType("Btn25", "a");

    const ScreenRect before = session->waitForXWindow("Main");
    EXPECT_NEAR(before.width, windowRect("Main").width * 1.5, 2);
    EXPECT_NEAR(before.height, windowRect("Main").height * 1.5, 2);
    // The keyboard lies over the launcher's empty spots on this small screen (it is kept clear
    // of the launcher's buttons only): the keyboard is dragged, by its frame's corner.
    const ScreenRect from = session->waitForXWindow("FormKeyFull");
    dragBySeat(from.x + 3, from.y + 3);
    const ScreenRect now = waitToFollow("FormKeyFull", from.x, from.y);
    // Within a jump (and a pixel of rounding) of the pointer, never beyond it.
    EXPECT_LE(now.x, from.x + 101);
    EXPECT_LE(now.y, from.y + 51);
    EXPECT_EQ(session->focusedAppId(), "target");
}

TEST_F(WaylandE2E, ClickdecksLeftClickReachesAWaylandClient)
{
    // The terminal reports mouse buttons (X10 mode): a press arrives as ESC [ M and the
    // button's byte, which cat writes into the file.
    startTerminal();
    const std::string reporting = session->dir() + "/clicks.txt";
    session->startFoot("clicks",
                       "stty -icanon -echo; printf '\\033[?1000h'; exec cat > " + reporting);
    session->spawn({installProgram("clickdeck", "[MouseSetting]\nDelay=1\n")});
    const ScreenRect panel = session->waitForXWindow("Mouse");
    const kmouse::Place& click = kmouse::button(PanelButton::MouseLbtnClick).place;
    session->clickXWindow(panel.x + click.centreX(), panel.y + click.centreY());
    // The "clicks" terminal is tiled on the right half of the screen.
    session->movePointer(1100, 400);
    waitUntil("the click reported by the terminal",
              [&] { return readFile(reporting).find("\x1b[M ") != std::string::npos; });
}

}  // namespace
}  // namespace dwell::test
