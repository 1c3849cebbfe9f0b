// The full keyboard on a private X desktop: the real tapdeck, an xterm running `cat > file`
// that keeps the keyboard focus (what arrives lands in the file), xev for the keys that type
// no character, and the pointer moved and clicked as a user would.

#include "support/XSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace dwell::test {
namespace {

namespace fs = std::filesystem;

struct Rect {
    int x, y, w, h;
};

// Client rectangles of the controls the tests use.
const std::map<std::string, Rect> kKeyboard = {
    {"Btn25", {80, 115, 33, 30}},        // A  / Thai fo fan
    {"Btn26", {112, 115, 33, 30}},       // S
    {"Btn27", {144, 115, 33, 30}},       // D
    {"BtnBackspc", {424, 51, 89, 30}},
    {"BtnTab", {8, 83, 49, 30}},
    {"BtnEnter", {448, 83, 65, 94}},
    {"BtnSHift", {8, 147, 49, 31}},
    {"BtnChangeFont", {43, 22, 41, 23}},
    {"btnF1", {88, 23, 29, 22}},
    {"BtnF12", {488, 23, 29, 22}},
    {"BtnHome", {584, 72, 41, 23}},
    {"BtnPgdn", {584, 120, 41, 23}},
    {"BtnUp", {560, 152, 33, 25}},
    {"BtnLeft", {528, 176, 33, 25}},
    {"BtnWWW", {418, 185, 45, 18}},
    {"BtnNumLock", {648, 48, 33, 25}},
    {"BtnClose", {680, 168, 57, 17}},
};
const std::map<std::string, Rect> kLauncher = {
    {"BtnRoll", {16, 7, 153, 26}},
    {"BtnKFull", {16, 40, 73, 57}},
};
const std::map<std::string, Rect> kWebOpener = {
    {"Edit2", {80, 56, 241, 22}},
    {"Btnw1", {328, 31, 25, 22}},
    {"BtnSave", {384, 103, 49, 22}},
};

// The keysyms of the KeyPress events in an xev log, in order.
std::vector<std::string> pressedKeysyms(const std::string& logPath)
{
    static const std::regex press(R"(KeyPress event[^\n]*\n[^\n]*\n[^\n]*keysym 0x[0-9a-f]+, ([^)]+)\))");
    const std::string log = XSession::readFile(logPath);
    std::vector<std::string> keysyms;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), press); it != std::sregex_iterator(); ++it)
        keysyms.push_back((*it)[1]);
    return keysyms;
}

long count(const std::vector<std::string>& keysyms, const std::string& keysym)
{
    return std::count(keysyms.begin(), keysyms.end(), keysym);
}

// A delay for tests that click: long enough that no dwell fires while the pointer visits a key
// to click it. Tests of resting use a delay of 1.
constexpr int kClicksOnly = 10;

class KFullE2E : public ::testing::Test {
protected:
    KFullE2E() : session("us,th") {}

    void SetUp() override
    {
        program = session.tempDir() + "/tapdeck";
        fs::copy_file(XSession::binDir() + "/tapdeck", program);
        typed = session.tempDir() + "/typed.txt";
    }

    // Starts tapdeck with this delay, a terminal holding the focus, and the full keyboard
    // open (by a click on the launcher's "Normal" button).
    void startWithKeyboard(int delaySeconds, const std::string& moreSettings = "",
                           const std::map<std::string, std::string>& env = {})
    {
        std::ofstream(session.tempDir() + "/setting.ini")
            << "[Keyboard]\nDelay Click=" << delaySeconds << "\n" << moreSettings;
        session.startCatTerminal(typed);
        terminal = session.focusedWindow();
        session.spawn({program}, env);
        ASSERT_TRUE(XSession::waitFor([&] { return session.findWindow("Main").has_value(); }))
            << "the launcher never appeared";
        clickOn("Main", kLauncher, "BtnKFull");
        ASSERT_TRUE(XSession::waitFor([&] { return session.findWindow("FormKeyFull").has_value(); }))
            << "the full keyboard never appeared";
        // The launcher, on top, covers part of the keyboard's function row: roll it up.
        clickOn("Main", kLauncher, "BtnRoll");
    }

    void pointAt(const std::string& window, const std::map<std::string, Rect>& controls,
                 const std::string& name)
    {
        const auto id = session.findWindow(window);
        ASSERT_TRUE(id) << window;
        const auto g = session.geometry(*id);
        ASSERT_TRUE(g) << window;
        const Rect& r = controls.at(name);
        session.movePointer(g->x + r.x + r.w / 2, g->y + r.y + r.h / 2);
    }
    void clickOn(const std::string& window, const std::map<std::string, Rect>& controls,
                 const std::string& name)
    {
        pointAt(window, controls, name);
        pause();
        session.clickButton(1);
    }
    static void pause() { XSession::waitFor([] { return false; }, std::chrono::milliseconds(60)); }
    // Every key is up again; a key's release may follow its press by a moment.
    bool nothingHeld()
    {
        return XSession::waitFor([&] { return session.keysDown().empty(); });
    }
    void clickKey(const std::string& name) { clickOn("FormKeyFull", kKeyboard, name); }
    // A spot on no control of any panel.
    void pointAway() { session.movePointer(1100, 60); }

    bool waitForTyped(const std::string& pattern)
    {
        const std::regex re(pattern);
        return XSession::waitFor(
            [&] { return std::regex_match(XSession::readFile(typed), re); });
    }

    XSession session;
    std::string program;
    std::string typed;
    unsigned long terminal = 0;
};

TEST_F(KFullE2E, RestingOnAKeyTypesItOncePerDelayAndStopsWhenThePointerLeaves)
{
    // xev shows each key as it comes (a terminal would hold the line until Enter).
    startWithKeyboard(1);
    const std::string log = session.tempDir() + "/xev.log";
    session.startXev(log);
    const auto xev = session.findWindow("xev-target");
    ASSERT_TRUE(xev);
    session.focus(*xev);

    pointAt("FormKeyFull", kKeyboard, "Btn25");
    const auto arrived = std::chrono::steady_clock::now();
    ASSERT_TRUE(XSession::waitFor([&] { return count(pressedKeysyms(log), "a") >= 2; }))
        << "resting on A typed fewer than two a's";
    pointAt("FormKeyFull", kKeyboard, "Btn26");
    const double rested =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - arrived).count();
    // An s after the a's proves that the A key stopped acting when the pointer left it.
    ASSERT_TRUE(XSession::waitFor([&] { return count(pressedKeysyms(log), "s") >= 1; }));
    pointAway();
    const std::vector<std::string> keys = pressedKeysyms(log);
    const auto firstS = std::find(keys.begin(), keys.end(), "s");
    EXPECT_EQ(std::count(firstS, keys.end(), "a"), 0) << "an a came after the pointer left";
    // Once per second of resting, not a stream of auto-repeats from a held key.
    EXPECT_LE(count(keys, "a"), static_cast<long>(rested) + 2);
    EXPECT_TRUE(nothingHeld());
}

TEST_F(KFullE2E, AClickTypesTheKeyOnceAndTheTerminalKeepsTheFocus)
{
    startWithKeyboard(kClicksOnly);
    clickKey("Btn25");
    clickKey("Btn26");
    clickKey("BtnEnter");
    ASSERT_TRUE(waitForTyped(".*\n")) << XSession::readFile(typed);
    EXPECT_EQ(XSession::readFile(typed), "as\n");
    EXPECT_EQ(session.focusedWindow(), terminal);
    EXPECT_TRUE(nothingHeld());
}

TEST_F(KFullE2E, ALatchedShiftTypesCapitalsAndNothingStaysHeldOnceReleased)
{
    startWithKeyboard(kClicksOnly);
    clickKey("BtnSHift");
    clickKey("Btn25");
    clickKey("BtnSHift");
    EXPECT_TRUE(nothingHeld()) << "a key is still held after Shift was released";
    clickKey("Btn26");
    clickKey("BtnEnter");
    ASSERT_TRUE(waitForTyped(".*\n")) << XSession::readFile(typed);
    EXPECT_EQ(XSession::readFile(typed), "As\n");
    EXPECT_TRUE(nothingHeld());
}

TEST_F(KFullE2E, EnThThenAKeyTypesItsThaiCharacter)
{
    startWithKeyboard(kClicksOnly);
    clickKey("BtnChangeFont");
    clickKey("Btn25");
    clickKey("BtnChangeFont");
    clickKey("Btn25");
    clickKey("BtnEnter");
    ASSERT_TRUE(waitForTyped(".*\n")) << XSession::readFile(typed);
    EXPECT_EQ(XSession::readFile(typed), "ฟa\n");
}

TEST_F(KFullE2E, BackspaceTabAndEnterAct)
{
    startWithKeyboard(kClicksOnly);
    clickKey("Btn25");
    clickKey("Btn26");
    clickKey("BtnBackspc");
    clickKey("BtnTab");
    clickKey("Btn27");
    clickKey("BtnEnter");
    ASSERT_TRUE(waitForTyped(".*\n")) << XSession::readFile(typed);
    EXPECT_EQ(XSession::readFile(typed), "a\td\n");
}

TEST_F(KFullE2E, FunctionAndArrowKeysReachTheFocusedWindowAsTheirKeysyms)
{
    startWithKeyboard(kClicksOnly);
    const std::string log = session.tempDir() + "/xev.log";
    session.startXev(log);
    const auto xev = session.findWindow("xev-target");
    ASSERT_TRUE(xev);
    session.focus(*xev);
    const std::pair<const char*, const char*> keys[] = {
        {"btnF1", "F1"},     {"BtnF12", "F12"},      {"BtnUp", "Up"},
        {"BtnLeft", "Left"}, {"BtnHome", "Home"},    {"BtnPgdn", "Next"},
    };
    for (const auto& [button, keysym] : keys) {
        SCOPED_TRACE(button);
        clickKey(button);
        EXPECT_TRUE(XSession::waitFor([&, keysym = std::string(keysym)] {
            return count(pressedKeysyms(log), keysym) == 1;
        })) << keysym;
    }
    EXPECT_TRUE(nothingHeld());
}

// Resting on "ปิด" hides the panel under the pointer; nothing of that hover may act on its own
// once the panel is shown again with the pointer elsewhere.
TEST_F(KFullE2E, AKeyboardClosedByRestingStaysOpenWhenShownAgain)
{
    startWithKeyboard(1);
    pointAt("FormKeyFull", kKeyboard, "BtnClose");
    ASSERT_TRUE(XSession::waitFor([&] { return !session.findWindow("FormKeyFull"); }))
        << "resting on the close button left the keyboard open";
    pointAway();
    clickOn("Main", kLauncher, "BtnRoll");
    clickOn("Main", kLauncher, "BtnKFull");
    pointAway();
    ASSERT_TRUE(XSession::waitFor([&] { return session.findWindow("FormKeyFull").has_value(); }));
    // Three delays with the pointer away.
    XSession::waitFor([&] { return !session.findWindow("FormKeyFull"); }, std::chrono::seconds(3));
    EXPECT_TRUE(session.findWindow("FormKeyFull").has_value()) << "the keyboard closed by itself";
}

// The modifier state of each KeyPress of a keysym in an xev log, in order.
std::vector<unsigned> pressStates(const std::string& logPath, const std::string& keysym)
{
    static const std::regex press(
        R"(KeyPress event[^\n]*\n[^\n]*\n\s*state 0x([0-9a-f]+), keycode \d+ \(keysym 0x[0-9a-f]+, ([^)]+)\))");
    const std::string log = XSession::readFile(logPath);
    std::vector<unsigned> states;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), press); it != std::sregex_iterator(); ++it)
        if ((*it)[2] == keysym)
            states.push_back(std::stoul((*it)[1], nullptr, 16));
    return states;
}

TEST_F(KFullE2E, NumLockTogglesTheRealNumLockThatOtherApplicationsSee)
{
    constexpr unsigned kNumLockMask = 0x10;  // Mod2, where the keymap puts Num Lock
    startWithKeyboard(kClicksOnly);
    const std::string log = session.tempDir() + "/xev.log";
    session.startXev(log);
    const auto xev = session.findWindow("xev-target");
    ASSERT_TRUE(xev);
    session.focus(*xev);
    // A key typed after each Num press carries the lock state as xev sees it.
    const auto states = [&] { return pressStates(log, "a"); };
    clickKey("Btn25");
    clickKey("BtnNumLock");
    clickKey("Btn25");
    clickKey("BtnNumLock");
    clickKey("Btn25");
    ASSERT_TRUE(XSession::waitFor([&] { return states().size() == 3; }));
    EXPECT_EQ(states()[0] & kNumLockMask, 0u);
    EXPECT_EQ(states()[1] & kNumLockMask, kNumLockMask);
    EXPECT_EQ(states()[2] & kNumLockMask, 0u);
    EXPECT_TRUE(nothingHeld());
}

// A handler for https addresses, in private XDG folders, that writes down what it was given.
struct RecordingUrlHandler {
    explicit RecordingUrlHandler(const std::string& dir) : opened(dir + "/opened.txt")
    {
        const std::string data = dir + "/xdg-data";
        const std::string config = dir + "/xdg-config";
        fs::create_directories(data + "/applications");
        fs::create_directories(config);
        const std::string handler = dir + "/record-url.sh";
        std::ofstream(handler) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened << "'\n";
        fs::permissions(handler, fs::perms::owner_all);
        std::ofstream(data + "/applications/dwell-record.desktop")
            << "[Desktop Entry]\nType=Application\nName=Record\nExec=" << handler
            << " %u\nMimeType=x-scheme-handler/https;\n";
        std::ofstream(config + "/mimeapps.list")
            << "[Default Applications]\nx-scheme-handler/https=dwell-record.desktop\n";
        env = {{"XDG_DATA_HOME", data}, {"XDG_CONFIG_HOME", config}, {"BROWSER", ""}};
    }
    std::string opened;
    std::map<std::string, std::string> env;
};

TEST_F(KFullE2E, TheWebOpenersGoHandsItsLineToTheDesktopsHandler)
{
    const RecordingUrlHandler handler(session.tempDir());
    startWithKeyboard(kClicksOnly, "[www]\n1=https://example.org/dwellpad\n", handler.env);
    clickKey("BtnWWW");
    ASSERT_TRUE(XSession::waitFor([&] { return session.findWindow("Open Website").has_value(); }));
    clickOn("Open Website", kWebOpener, "Btnw1");
    EXPECT_TRUE(XSession::waitFor([&] {
        return XSession::readFile(handler.opened) == "https://example.org/dwellpad\n";
    })) << XSession::readFile(handler.opened);
}

TEST_F(KFullE2E, LinesTypedIntoTheWebOpenerWithTheKeyboardAreSaved)
{
    startWithKeyboard(kClicksOnly);
    clickKey("BtnWWW");
    ASSERT_TRUE(XSession::waitFor([&] { return session.findWindow("Open Website").has_value(); }));
    clickOn("Open Website", kWebOpener, "Edit2");
    clickKey("Btn25");
    clickKey("Btn26");
    clickOn("Open Website", kWebOpener, "BtnSave");
    const std::string ini = session.tempDir() + "/setting.ini";
    EXPECT_TRUE(XSession::waitFor([&] {
        return XSession::readFile(ini).find("\n2=as\n") != std::string::npos;
    })) << XSession::readFile(ini);
}

}  // namespace
}  // namespace dwell::test
