// The full keyboard on a private X desktop: the real tapdeck, an xterm running `cat > file`
// that keeps the keyboard focus (what arrives lands in the file), xev for the keys that type
// no character, and the pointer moved and clicked as a user would.

#include "support/PanelGeometry.h"
#include "support/Tapdeck.h"
#include "support/XClient.h"
#include "support/XSession.h"
#include "support/XevLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

namespace dwell::test {
namespace {

namespace fs = std::filesystem;

// A delay for tests that click: long enough that no dwell fires while the pointer visits a key
// to click it. Tests of resting use a delay of 1.
constexpr int kClicksOnly = 10;

class KFullE2E : public ::testing::Test {
public:
    explicit KFullE2E(const std::string& layouts = "us,th") : session(layouts), tapdeck(session) {}

    void SetUp() override { typed = session.tempDir() + "/typed.txt"; }

    // Starts tapdeck with this delay, a terminal holding the focus, and the full keyboard
    // open (by a click on the launcher's "Normal" button).
    void startWithKeyboard(int delaySeconds, const std::string& moreSettings = "",
                           const std::map<std::string, std::string>& env = {})
    {
        tapdeck.writeSettings("[Keyboard]\nDelay Click=" + std::to_string(delaySeconds) + "\n"
                              + moreSettings);
        session.startCatTerminal(typed);
        terminal = session.focusedWindow();
        pid = tapdeck.start(env);
        session.click("Main", "BtnKFull");
        session.waitForWindow("FormKeyFull");
        tapdeck.rollUpLauncher();
        pointAway();
    }

    // xev, given the focus: it shows each key as it comes, where a terminal would hold the
    // line until Enter. Returns its log.
    std::string startFocusedXev()
    {
        const std::string log = session.tempDir() + "/xev.log";
        session.startXev(log);
        session.focus(session.waitForWindow("xev-target"));
        return log;
    }

    void clickKey(const std::string& name) { session.click("FormKeyFull", name); }
    void pointAtKey(const std::string& name) { session.pointAt("FormKeyFull", name); }
    // A spot on no control of any panel.
    void pointAway() { session.movePointer(1100, 60); }
    // Every key is up again; a key's release may follow its press by a moment.
    void expectNothingHeld(const std::string& when)
    {
        EXPECT_TRUE(waitFor([&] { return session.keysDown().empty(); }))
            << "a key is still held " << when;
    }

    // Waits until the terminal's file holds a whole line; returns what it holds then.
    std::string typedLine()
    {
        waitUntil("a line ending in " + typed, [&] { return readFile(typed).ends_with('\n'); });
        return readFile(typed);
    }

    XSession session;
    Tapdeck tapdeck;
    std::string typed;
    unsigned long terminal = 0;
    pid_t pid = 0;  // tapdeck's
};

TEST_F(KFullE2E, RestingOnAKeyTypesItOncePerDelayAndStopsWhenThePointerLeaves)
{
    startWithKeyboard(1);
    const std::string log = startFocusedXev();

    pointAtKey("Btn25");
    const auto arrived = std::chrono::steady_clock::now();
    waitUntil("two a's typed by resting on A",
              [&] { return xevPressesOf(readFile(log), "a") >= 2; });
    pointAtKey("Btn26");
    const double rested =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - arrived).count();
    // An s after the a's proves that the A key stopped acting when the pointer left it.
    waitUntil("an s typed by resting on S", [&] { return xevPressesOf(readFile(log), "s") >= 1; });
    pointAway();
    const std::vector<std::string> keys = xevPressedKeysyms(readFile(log));
    const auto firstS = std::find(keys.begin(), keys.end(), "s");
    EXPECT_EQ(std::count(firstS, keys.end(), "a"), 0) << "an a came after the pointer left";
    // Once per second of resting, not a stream of auto-repeats from a held key.
    EXPECT_LE(std::ranges::count(keys, "a"), static_cast<long>(rested) + 2);
    expectNothingHeld("after resting");
}

// Keys clicked one after another reach the terminal as one line, the terminal keeps the
// focus throughout, and no key stays held.
struct TypingRow {
    const char* name;
    std::vector<std::string> clicks;
    std::string line;
    // After this many clicks no key may be held either (0: only at the end).
    size_t releasedAfter = 0;
};

// Shown in the test's name and wherever GoogleTest prints the row.
void PrintTo(const TypingRow& row, std::ostream* out)
{
    *out << row.name;
}

class KFullTyping : public KFullE2E, public ::testing::WithParamInterface<TypingRow> {};

TEST_P(KFullTyping, ClickedKeysReachTheTerminalAsOneLine)
{
    const TypingRow& row = GetParam();
    startWithKeyboard(kClicksOnly);
    for (size_t i = 0; i < row.clicks.size(); ++i) {
        if (row.releasedAfter != 0 && i == row.releasedAfter)
            expectNothingHeld("after " + row.clicks[i - 1]);
        clickKey(row.clicks[i]);
    }
    EXPECT_EQ(typedLine(), row.line);
    EXPECT_EQ(session.focusedWindow(), terminal);
    expectNothingHeld("at the end");
}

const TypingRow kTypingRows[] = {
    {"AClickTypesTheKeyOnce", {"Btn25", "Btn26", "BtnEnter"}, "as\n"},
    // Shift latched, A, Shift released: one capital, and the Shift key is up again.
    {"ALatchedShiftTypesOneCapital",
     {"BtnSHift", "Btn25", "BtnSHift", "Btn26", "BtnEnter"},
     "As\n",
     3},
    {"EnThThenAKeyTypesItsThaiCharacter",
     {"BtnChangeFont", "Btn25", "BtnChangeFont", "Btn25", "BtnEnter"},
     "ฟa\n"},
    {"BackspaceTabAndEnterAct",
     {"Btn25", "Btn26", "BtnBackspc", "BtnTab", "Btn27", "BtnEnter"},
     "a\td\n"},
};
INSTANTIATE_TEST_SUITE_P(Clicks, KFullTyping, ::testing::ValuesIn(kTypingRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KFullE2E, FunctionAndArrowKeysReachTheFocusedWindowAsTheirKeysyms)
{
    startWithKeyboard(kClicksOnly);
    const std::string log = startFocusedXev();
    const std::pair<const char*, const char*> keys[] = {
        {"btnF1", "F1"},     {"BtnF12", "F12"},   {"BtnUp", "Up"},
        {"BtnLeft", "Left"}, {"BtnHome", "Home"}, {"BtnPgdn", "Next"},
    };
    for (const auto& [button, keysym] : keys) {
        SCOPED_TRACE(button);
        clickKey(button);
        EXPECT_TRUE(waitFor([&, keysym = std::string(keysym)] {
            return xevPressesOf(readFile(log), keysym) == 1;
        })) << "xev saw "
            << xevPressesOf(readFile(log), keysym) << " presses of " << keysym;
    }
    expectNothingHeld("at the end");
}

// Resting on "ปิด" hides the panel under the pointer; nothing of that hover may act on its own
// once the panel is shown again with the pointer elsewhere.
TEST_F(KFullE2E, AKeyboardClosedByRestingStaysOpenWhenShownAgain)
{
    startWithKeyboard(1);
    pointAtKey("BtnClose");
    waitUntil("the keyboard to close by resting on its close button",
              [&] { return !session.findWindow("FormKeyFull"); });
    pointAway();
    session.click("Main", "BtnRoll");
    tapdeck.waitForLauncher(Tapdeck::Rolled::Down);
    session.click("Main", "BtnKFull");
    pointAway();
    session.waitForWindow("FormKeyFull");
    // Three delays with the pointer away: the keyboard must stay open all along.
    EXPECT_FALSE(
        waitFor([&] { return !session.findWindow("FormKeyFull"); }, std::chrono::seconds(3)))
        << "the keyboard closed by itself";
}

// The modifier state of each KeyPress of a keysym in an xev log, in order.
std::vector<unsigned> pressStates(const std::string& logPath, const std::string& keysym)
{
    std::vector<unsigned> states;
    for (const XevKeyPress& press : xevKeyPresses(readFile(logPath)))
        if (press.keysym == keysym)
            states.push_back(press.state);
    return states;
}

TEST_F(KFullE2E, NumLockTogglesTheRealNumLockThatOtherApplicationsSee)
{
    constexpr unsigned kNumLockMask = 0x10;  // Mod2, where the keymap puts Num Lock
    startWithKeyboard(kClicksOnly);
    const std::string log = startFocusedXev();
    // A key typed after each Num press carries the lock state as xev sees it.
    const auto states = [&] { return pressStates(log, "a"); };
    clickKey("Btn25");
    clickKey("BtnNumLock");
    clickKey("Btn25");
    clickKey("BtnNumLock");
    clickKey("Btn25");
    waitUntil("three a's in the xev log", [&] { return states().size() == 3; });
    EXPECT_EQ(states()[0] & kNumLockMask, 0u);
    EXPECT_EQ(states()[1] & kNumLockMask, kNumLockMask);
    EXPECT_EQ(states()[2] & kNumLockMask, 0u);
    expectNothingHeld("at the end");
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
            << " %u\nMimeType=x-scheme-handler/https;x-scheme-handler/http;\n";
        std::ofstream(config + "/mimeapps.list")
            << "[Default Applications]\nx-scheme-handler/https=dwell-record.desktop\n"
               "x-scheme-handler/http=dwell-record.desktop\n";
        env = {{"XDG_DATA_HOME", data}, {"XDG_CONFIG_HOME", config}, {"BROWSER", ""}};
    }
    std::string opened;
    std::map<std::string, std::string> env;
};

// A line without a scheme opens as a web address too.
TEST_F(KFullE2E, TheWebOpenersGoHandsItsLineToTheDesktopsHandler)
{
    const RecordingUrlHandler handler(session.tempDir());
    startWithKeyboard(kClicksOnly, "[www]\n1=https://example.org/dwellpad\n2=www.example.org\n",
                      handler.env);
    clickKey("BtnWWW");
    session.click("Open Website", "Btnw1");
    const std::string first = "https://example.org/dwellpad\n";
    waitFor([&] { return readFile(handler.opened) == first; });
    // Go hides the panel.
    clickKey("BtnWWW");
    session.click("Open Website", "Btnw2");
    const std::string both = first + "http://www.example.org\n";
    EXPECT_TRUE(waitFor([&] { return readFile(handler.opened) == both; }))
        << readFile(handler.opened);
}

TEST_F(KFullE2E, LinesTypedIntoTheWebOpenerWithTheKeyboardAreSaved)
{
    startWithKeyboard(kClicksOnly);
    clickKey("BtnWWW");
    const unsigned long opener = session.waitForWindow("Open Website");
    session.listenToKeys(opener);
    session.click("Open Website", "Edit2");
    clickKey("Btn25");
    clickKey("Btn26");
    // The keyboard types into a window of its own program: both keys must have reached the
    // opener before the click on Save, which would otherwise overtake the second.
    waitUntil("two key releases delivered to the web opener",
              [&] { return session.keyPressesSeen(opener) >= 2; });
    session.click("Open Website", "BtnSave");
    const std::string ini = tapdeck.settingsPath();
    EXPECT_TRUE(waitFor([&] { return readFile(ini).find("\n2=as\n") != std::string::npos; }))
        << readFile(ini);
}

}  // namespace
}  // namespace dwell::test

namespace dwell::test {
namespace {

// However tapdeck ends with Shift and Ctrl latched, nothing stays held for the rest of the
// desktop: the program releases them when it is asked to end, its watcher when it is killed
// or crashes. A key typed afterwards arrives as itself.
struct EndRow {
    const char* name;
    std::function<void(KFullE2E&)> end;
    bool orderly = true;  // the program ends with status 0
};

void PrintTo(const EndRow& row, std::ostream* out)
{
    *out << row.name;
}

class KFullEnding : public KFullE2E, public ::testing::WithParamInterface<EndRow> {};

TEST_P(KFullEnding, LeavesNoModifierHeldAndTheNextKeyArrivesUnmodified)
{
    // A crash writes no core file into the test's folders.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);

    startWithKeyboard(kClicksOnly);
    clickKey("BtnSHift");
    clickKey("BtnCtrlL");
    waitUntil("Shift and Ctrl held", [&] { return session.keysDown().size() >= 2; });

    GetParam().end(*this);
    const int status = session.waitForExit(pid);
    if (GetParam().orderly) {
        EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    expectNothingHeld("after the program ended");
    EXPECT_FALSE(session.buttonsDown());

    session.run({"xdotool", "key", "b", "Return"});
    EXPECT_EQ(typedLine(), "b\n");
}

void signal(KFullE2E& test, int sig)
{
    kill(test.pid, sig);
}

const EndRow kEndRows[] = {
    {"ExitButton",
     [](KFullE2E& t) {
         // The keyboard, opened last, lies over the launcher's lower half: both roll.
         const unsigned long keyboard = t.session.waitForWindow("FormKeyFull");
         const int full = t.session.geometry(keyboard).value().height;
         t.session.click("FormKeyFull", "BtnRoll");
         waitUntil("the keyboard to roll up", [&] {
             const auto g = t.session.geometry(keyboard);
             return g && g->height < full / 2;
         });
         t.session.click("Main", "BtnRoll");
         t.tapdeck.waitForLauncher(Tapdeck::Rolled::Down);
         t.session.click("Main", "BtnExit");
     }},
    {"WindowManagerClose",
     [](KFullE2E& t) { requestClose(t.session.display(), t.session.waitForWindow("Main")); }},
    {"Sigterm", [](KFullE2E& t) { signal(t, SIGTERM); }},
    {"Sigkill", [](KFullE2E& t) { signal(t, SIGKILL); }, false},
    {"Sigsegv", [](KFullE2E& t) { signal(t, SIGSEGV); }, false},
    {"Sigabrt", [](KFullE2E& t) { signal(t, SIGABRT); }, false},
};
INSTANTIATE_TEST_SUITE_P(Ways, KFullEnding, ::testing::ValuesIn(kEndRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The key-release watcher (deckguard) killed: tapdeck sees its end at once, starts a new one
// and tells it what is held, so a tapdeck killed afterwards still leaves nothing held. The
// Shift is latched before the watcher is killed (the new watcher must be told of it) or
// after (it must hear of the press itself).
struct WatcherRow {
    const char* name;
    bool latchFirst;
};

void PrintTo(const WatcherRow& row, std::ostream* out)
{
    *out << row.name;
}

class KFullWatcherKilled : public KFullE2E, public ::testing::WithParamInterface<WatcherRow> {};

TEST_P(KFullWatcherKilled, ANewWatcherReleasesTheShiftOfAKilledTapdeck)
{
    startWithKeyboard(kClicksOnly);
    const std::string watcher = session.tempDir() + "/deckguard";
    std::set<pid_t> first;
    waitUntil("tapdeck's key-release watcher", [&] {
        first = processesOf(watcher);
        return first.size() == 1;
    });
    const auto latchShift = [&] {
        clickKey("BtnSHift");
        waitUntil("Shift held", [&] { return session.keysDown().size() == 1; });
    };
    if (GetParam().latchFirst)
        latchShift();
    kill(*first.begin(), SIGKILL);
    waitUntil("a new key-release watcher", [&] {
        const std::set<pid_t> now = processesOf(watcher);
        return now.size() == 1 && now != first;
    });
    if (!GetParam().latchFirst)
        latchShift();

    kill(pid, SIGKILL);
    session.waitForExit(pid);
    expectNothingHeld("after tapdeck was killed");
    session.run({"xdotool", "key", "b", "Return"});
    EXPECT_EQ(typedLine(), "b\n");
}

const WatcherRow kWatcherRows[] = {
    {"ShiftLatchedBeforeTheWatcherIsKilled", true},
    {"ShiftLatchedAfterTheWatcherIsKilled", false},
};
INSTANTIATE_TEST_SUITE_P(Rows, KFullWatcherKilled, ::testing::ValuesIn(kWatcherRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dwell::test

namespace dwell::test {
namespace {

// With the Thai layout active, the editing shortcuts still act in a real application (they
// go out on their US keys, which applications match shortcuts against) and the keypad's keys
// type their characters; nothing stays held.
TEST_F(KFullE2E, UnderThaiCopyAndPasteActInARealApplication)
{
    startWithKeyboard(kClicksOnly);
    const std::string edited = session.tempDir() + "/edited.txt";
    session.spawn({XSession::binDir() + "/text_client", edited, "hello"});
    session.focus(session.waitForWindow("text-target"));

    clickKey("BtnChangeFont");
    clickKey("BtnCopy");
    expectNothingHeld("after Copy");
    clickKey("btnEnd");
    clickKey("BtnPate");
    waitUntil("the pasted text in the editor", [&] { return readFile(edited) == "hellohello"; });
    expectNothingHeld("after Paste");
}

TEST_F(KFullE2E, UnderThaiTheKeypadStarTypesAStar)
{
    startWithKeyboard(kClicksOnly);
    clickKey("BtnChangeFont");
    clickKey("Btn25");  // FO FAN: Thai is active
    clickKey("BtnpadMultiply");
    clickKey("BtnEnter");
    EXPECT_EQ(typedLine(), "\u0E1F*\n");
    expectNothingHeld("after the keypad");
}

// A desktop set up with US English alone: EN/TH adds Thai.
class KFullUsOnlyE2E : public KFullE2E {
public:
    KFullUsOnlyE2E() : KFullE2E("us") {}
};

TEST_F(KFullUsOnlyE2E, EnThAddsThaiAndAKeyTypesItsThaiCharacter)
{
    startWithKeyboard(kClicksOnly);
    clickKey("Btn25");
    clickKey("BtnChangeFont");
    clickKey("Btn25");
    clickKey("BtnChangeFont");
    clickKey("Btn25");
    clickKey("BtnEnter");
    EXPECT_EQ(typedLine(), "a\u0E1Fa\n");
}

}  // namespace
}  // namespace dwell::test
