// The function keyboard on a private X desktop: the real tapdeck, xev holding the keyboard
// focus, and the pointer moved and clicked as a user would. The volume is that of a private
// PulseAudio with a null sink, and shut down asks a logind mock on a private system bus: the
// machine's own sound and login manager are never reached. Where a server hangs, it is a
// socket of the test's own that takes the connection and never answers.

#include "base/Messages.h"
#include "delayclick/DwellBox.h"
#include "keyboards/KfunctionKeys.h"
#include "platform/linux/Sandbox.h"
#include "support/AtSpi.h"
#include "support/Tapdeck.h"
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
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace dwell::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A delay long enough that no dwell acts while the pointer visits a button to click it.
constexpr int kClicksOnly = 10;

// How often text occurs in haystack.
long occurrences(const std::string& haystack, const std::string& text)
{
    long n = 0;
    for (size_t at = haystack.find(text); at != std::string::npos; at = haystack.find(text, at + 1))
        ++n;
    return n;
}

// The channel percentages that pactl get-sink-volume prints ("... / 42% / ...").
std::vector<int> percentages(const std::string& pactlOutput)
{
    static const std::regex percent(R"(/\s*(\d+)%\s*/)");
    std::vector<int> out;
    for (auto it = std::sregex_iterator(pactlOutput.begin(), pactlOutput.end(), percent);
         it != std::sregex_iterator(); ++it)
        out.push_back(std::stoi((*it)[1]));
    return out;
}

// One variable of a running program's environment, as the kernel has it; empty when unset.
std::string environmentOf(pid_t pid, const std::string& name)
{
    const std::string env = readFile("/proc/" + std::to_string(pid) + "/environ");
    const std::string key = name + "=";
    for (size_t at = 0; at < env.size();) {
        const size_t end = env.find('\0', at);
        const std::string entry = env.substr(at, end - at);
        if (entry.starts_with(key))
            return entry.substr(key.size());
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return {};
}

class KfunctionE2E : public ::testing::Test {
protected:
    // Starts tapdeck with this delay and env, xev holding the focus, and the function keyboard
    // open (by a click on the launcher's "Function" button). Returns tapdeck's pid.
    pid_t startWithKeyboard(const std::map<std::string, std::string>& env = {},
                            int delaySeconds = kClicksOnly)
    {
        tapdeck = std::make_unique<Tapdeck>(session);
        tapdeck->writeSettings("[Keyboard]\nDelay Click=" + std::to_string(delaySeconds) + "\n");
        xevLog = session.tempDir() + "/xev.log";
        session.startXev(xevLog);
        target = session.waitForWindow("xev-target");
        session.focus(target);
        const pid_t pid = tapdeck->start(env);
        session.click("Main", "BtnKFunction");
        keyboard = session.waitForWindow("FormKfunction");
        pointAway();
        return pid;
    }

    // Moves the pointer onto a button of the function keyboard, by the panel's own table.
    void pointAtButton(const std::string& name)
    {
        const auto& controls = kfunction::kControls;
        const auto* c = std::find_if(std::begin(controls), std::end(controls),
                                     [&](const KeyControl& k) { return name == k.name; });
        ASSERT_NE(c, std::end(controls)) << name;
        const auto g = session.geometry(keyboard);
        ASSERT_TRUE(g) << "the function keyboard vanished";
        session.movePointer(g->x + c->x + c->w / 2, g->y + c->y + c->h / 2);
    }
    // Rests on a button of the function keyboard until what it does has happened.
    void restOn(const std::string& name, const std::string& what, const std::function<bool()>& done)
    {
        pointAtButton(name);
        waitUntil(what, done);
        pointAway();
    }
    // Rests on OK or Cancel of the box with this title until it closes.
    void answerByRest(const std::string& title, bool ok, bool question)
    {
        const unsigned long box = session.waitForWindow(title);
        EXPECT_EQ(session.focusedWindow(), target) << "the box took the focus when it appeared";
        const auto g = session.geometry(box);
        ASSERT_TRUE(g) << "the box vanished";
        const QRect r = DwellBox::buttonRect(ok, question, {g->width, g->height});
        session.movePointer(g->x + r.center().x(), g->y + r.center().y());
        waitUntil("the box \"" + title + "\" to close by a rest on " + (ok ? "OK" : "Cancel"),
                  [&] { return !session.findWindow(title); });
        pointAway();
    }
    void clickButton(const std::string& name)
    {
        pointAtButton(name);
        session.clickButton(1);
    }
    // Clicks OK or Cancel of the box with this title and waits until it has closed.
    void answerByClick(const std::string& title, bool ok, bool question)
    {
        const unsigned long box = session.waitForWindow(title);
        const auto g = session.geometry(box);
        ASSERT_TRUE(g) << "the box vanished";
        const QRect r = DwellBox::buttonRect(ok, question, {g->width, g->height});
        session.clickAt(g->x + r.center().x(), g->y + r.center().y());
        waitUntil("the box \"" + title + "\" to close by a click",
                  [&] { return !session.findWindow(title); });
        pointAway();
    }
    // Clicks a key and returns how long it took until xev saw it (its keysym once more).
    Clock::duration clickUntilTyped(const std::string& button, const std::string& keysym)
    {
        const long before = xevPressesOf(readFile(xevLog), keysym);
        const Clock::time_point clicked = Clock::now();
        clickButton(button);
        waitUntil(keysym + " typed by a click on " + button,
                  [&] { return xevPressesOf(readFile(xevLog), keysym) > before; });
        return Clock::now() - clicked;
    }
    // Ends tapdeck by SIGTERM and returns how long it took to end.
    Clock::duration terminate(pid_t pid)
    {
        const Clock::time_point sent = Clock::now();
        kill(pid, SIGTERM);
        session.waitForExit(pid);
        return Clock::now() - sent;
    }
    // A spot on no control of any panel.
    void pointAway() { session.movePointer(1100, 60); }

    void expectFocusOnTarget(const std::string& when)
    {
        EXPECT_TRUE(waitFor([&] { return session.focusedWindow() == target; }))
            << "the focus left the target " << when;
    }
    void expectNothingHeld(const std::string& when)
    {
        EXPECT_TRUE(waitFor([&] { return session.keysDown().empty(); }))
            << "a key is still held " << when;
    }
    // Whether the running program has the sound server's library mapped.
    static bool mapsLibpulse(pid_t pid)
    {
        return readFile("/proc/" + std::to_string(pid) + "/maps").find("libpulse.so")
               != std::string::npos;
    }

    // The private servers live longer than the desktop, so tapdeck stops before them.
    Sandbox sandbox;
    std::unique_ptr<PrivateSoundServer> pulse;
    std::unique_ptr<PrivateLogind> logind;
    XSession session;
    std::unique_ptr<Tapdeck> tapdeck;
    std::string xevLog;
    unsigned long target = 0;
    unsigned long keyboard = 0;
};

TEST_F(KfunctionE2E, ClickedKeysReachTheFocusedWindowAsTheirKeysyms)
{
    startWithKeyboard();
    const std::pair<const char*, const char*> keys[] = {
        {"BtnF5", "F5"},
        {"BtnLeft", "Left"},
        {"BtnInsert", "Insert"},
        {"BtnStartmenu", "Super_L"},
    };
    for (const auto& [button, keysym] : keys) {
        SCOPED_TRACE(button);
        clickButton(button);
        EXPECT_TRUE(waitFor([&, keysym = std::string(keysym)] {
            return xevPressesOf(readFile(xevLog), keysym) == 1;
        })) << "xev saw "
            << xevPressesOf(readFile(xevLog), keysym) << " presses of " << keysym;
        expectFocusOnTarget(std::string("after ") + button);
    }
    pointAway();
    expectNothingHeld("at the end");
}

TEST_F(KfunctionE2E, UpAndDnStepThePrivateSinkFromItsOwnLevelAndExitWritesNothing)
{
    pulse = std::make_unique<PrivateSoundServer>(sandbox);
    const std::string server = "unix:" + sandbox.path("pulse/native");
    const auto sinkLevels = [&] {
        return percentages(pulse->pactl({"get-sink-volume", "@DEFAULT_SINK@"}));
    };
    pulse->pactl({"set-sink-volume", "@DEFAULT_SINK@", "37%"});
    ASSERT_EQ(sinkLevels(), (std::vector<int>{37, 37}));

    const pid_t pid = startWithKeyboard({{"PULSE_SERVER", server}});
    ASSERT_EQ(environmentOf(pid, "PULSE_SERVER"), server);
    EXPECT_EQ(sinkLevels(), (std::vector<int>{37, 37})) << "starting wrote a volume";

    struct Step {
        const char* button;
        std::vector<int> levels;
    };
    for (const Step& step :
         {Step{"BtnUpV", {42, 42}}, Step{"BtnDownV", {37, 37}}, Step{"BtnDownV", {32, 32}}}) {
        SCOPED_TRACE(step.button);
        clickButton(step.button);
        pointAway();
        EXPECT_TRUE(waitFor([&] { return sinkLevels() == step.levels; }))
            << "pactl shows " << pulse->pactl({"get-sink-volume", "@DEFAULT_SINK@"});
    }
    // Another mixer's change is where the next step starts.
    pulse->pactl({"set-sink-volume", "@DEFAULT_SINK@", "70%"});
    clickButton("BtnUpV");
    pointAway();
    EXPECT_TRUE(waitFor([&] { return sinkLevels() == std::vector<int>{75, 75}; }));

    pulse->pactl({"set-sink-volume", "@DEFAULT_SINK@", "20%"});
    session.stop(pid);
    EXPECT_EQ(sinkLevels(), (std::vector<int>{20, 20})) << "ending wrote a volume";
}

TEST_F(KfunctionE2E, ShutDownAsksAndOnlyOkByRestMakesTheLoginManagerPowerOff)
{
    logind = std::make_unique<PrivateLogind>(sandbox);
    const std::string bus = "unix:path=" + sandbox.path("system_bus_socket");
    const pid_t pid = startWithKeyboard({{"DBUS_SYSTEM_BUS_ADDRESS", bus}}, 1);
    // Before any answer: this tapdeck talks to the private bus and to nothing else.
    ASSERT_EQ(environmentOf(pid, "DBUS_SYSTEM_BUS_ADDRESS"), bus);

    // Resting only: the question comes by a rest on Shut down, its answer by a rest on a
    // button of the box.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        restOn("BtnShutdown", "the question",
               [&] { return session.findWindow(kfunction::kQuestionCaption).has_value(); });
        answerByRest(kfunction::kQuestionCaption, ok, true);
        if (!ok) {
            EXPECT_EQ(occurrences(logind->calls(), "PowerOff"), 0) << logind->calls();
        }
        expectFocusOnTarget(ok ? "after OK" : "after Cancel");
    }
    waitUntil("the logind mock to record PowerOff",
              [&] { return logind->calls().find("PowerOff") != std::string::npos; });
    EXPECT_EQ(occurrences(logind->calls(), "PowerOff"), 1) << logind->calls();
    EXPECT_EQ(occurrences(logind->calls(), "Reboot"), 0) << logind->calls();
}

// No CD drive here: the door's error box opens, closes by a rest on its OK, and the keys
// act again by rest.
TEST_F(KfunctionE2E, TheCdDoorsErrorBoxClosesByRestAndTheKeysActAgain)
{
    if (std::filesystem::exists("/dev/cdrom"))
        GTEST_SKIP() << "this machine has a CD drive";
    startWithKeyboard({}, 1);
    restOn("BtnOpenCD", "the CD door's error box",
           [&] { return session.findWindow(kAppTitle).has_value(); });
    answerByRest(kAppTitle, true, false);
    restOn("BtnF5", "F5 typed by resting on it",
           [&] { return xevPressesOf(readFile(xevLog), "F5") >= 1; });
    expectFocusOnTarget("after the box");
    expectNothingHeld("at the end");
}

// What a screen reader reads of the question, through AT-SPI: the bus of a private session
// with its own accessibility bus, read by pyatspi as Orca reads it.
TEST_F(KfunctionE2E, AScreenReaderReadsTheQuestionAsADialogWithItsTextAndButtons)
{
    if (const std::string why = AtSpi::missing(session); !why.empty())
        GTEST_SKIP() << why;
    AtSpi atspi(session);
    startWithKeyboard(atspi.env(), 1);
    restOn("BtnShutdown", "the question",
           [&] { return session.findWindow(kfunction::kQuestionCaption).has_value(); });

    std::string read;
    waitUntil("the question on the accessibility bus", [&] {
        read = atspi.read("dialog");
        return read.find("dialog|") != std::string::npos;
    });
    for (const std::string& line :
         {std::string("dialog|") + kfunction::kQuestionCaption,
          std::string("label|") + kfunction::kShutdownQuestion, std::string("push button|OK"),
          std::string("push button|Cancel")})
        EXPECT_NE(read.find(line + "\n"), std::string::npos) << line << " not in:\n" << read;
    answerByRest(kfunction::kQuestionCaption, false, true);
}

// --- Servers that hang ----------------------------------------------------------------------
// Bounds for a hang, not measures of speed: the program under test waited 25 to 90 s here
// when it asked on its user-interface thread.
constexpr auto kKeyBound = 1s;
constexpr auto kEndBound = 1s;
constexpr auto kKeyAfterVolumeBound = 500ms;

std::string durationText(Clock::duration d)
{
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()) + " ms";
}

class KfunctionHungLoginManager : public KfunctionE2E,
                                  public ::testing::WithParamInterface<HungServer::Speaks> {};

TEST_P(KfunctionHungLoginManager, AfterShutDownAndOkKeysStillTypeAndSigtermEndsTheProgram)
{
    const HungServer bus(sandbox.path("system_bus_socket"), GetParam());
    const pid_t pid = startWithKeyboard({{"DBUS_SYSTEM_BUS_ADDRESS", bus.busAddress()}});
    clickButton("BtnShutdown");
    answerByClick(kfunction::kQuestionCaption, true, true);
    waitUntil("the request to reach the hung system bus", [&] { return bus.connections() > 0; });

    for (const auto& [button, keysym] : {std::pair{"BtnF5", "F5"}, std::pair{"BtnLeft", "Left"}}) {
        const Clock::duration took = clickUntilTyped(button, keysym);
        EXPECT_LT(took, kKeyBound) << keysym << " took " << durationText(took);
    }
    EXPECT_FALSE(session.findWindow(kAppTitle)) << "a box before the request's limit";
    const Clock::duration ended = terminate(pid);
    EXPECT_LT(ended, kEndBound) << "SIGTERM took " << durationText(ended);
    expectNothingHeld("after the end");
}

INSTANTIATE_TEST_SUITE_P(Buses, KfunctionHungLoginManager, ::testing::ValuesIn(kHungBuses),
                         HungBusName());

// Without a login manager to ask, the refusal says so in the program's box, which closes by
// a rest, and the keys act again.
TEST_F(KfunctionE2E, ShutDownWithoutALoginManagerSaysSoInABoxThatClosesByRest)
{
    startWithKeyboard({{"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + sandbox.path("no-bus")}}, 1);
    restOn("BtnShutdown", "the question",
           [&] { return session.findWindow(kfunction::kQuestionCaption).has_value(); });
    answerByRest(kfunction::kQuestionCaption, true, true);
    waitUntil("the box that says it cannot shut down",
              [&] { return session.findWindow(kAppTitle).has_value(); });
    answerByRest(kAppTitle, true, false);
    restOn("BtnF5", "F5 typed by resting on it",
           [&] { return xevPressesOf(readFile(xevLog), "F5") >= 1; });
    expectFocusOnTarget("after the box");
}

TEST_F(KfunctionE2E, AVolumePressWithAHungSoundServerNeverHoldsUpAKey)
{
    const HungServer pulse(sandbox.path("pulse-native"));
    const pid_t pid = startWithKeyboard({{"PULSE_SERVER", "unix:" + pulse.path()}});
    waitUntil("the showing's read to reach the hung server",
              [&] { return pulse.connections() > 0; });
    // Each request connects anew; a press while the last request still waits is refused.
    // Pressed until a press of each button has gone out, F5 right after every press.
    int connections = pulse.connections();
    for (const char* volume : {"BtnUpV", "BtnDownV"}) {
        SCOPED_TRACE(volume);
        waitUntil(std::string("a press of ") + volume + " to reach the hung server", [&] {
            clickButton(volume);
            const Clock::duration took = clickUntilTyped("BtnF5", "F5");
            EXPECT_LT(took, kKeyAfterVolumeBound) << "F5 took " << durationText(took);
            return pulse.connections() > connections;
        });
        connections = pulse.connections();
    }
    const Clock::duration ended = terminate(pid);
    EXPECT_LT(ended, kEndBound) << "SIGTERM took " << durationText(ended);
}

// Loading the sound server's library costs every start; it waits for the first use of the
// volume, which is the function keyboard's first showing.
TEST_F(KfunctionE2E, TheSoundServersLibraryIsLoadedAtTheFunctionKeyboardsShowNotAtStart)
{
    tapdeck = std::make_unique<Tapdeck>(session);
    tapdeck->writeSettings("[Keyboard]\nDelay Click=10\n");
    const pid_t pid = tapdeck->start({{"PULSE_SERVER", "unix:" + sandbox.path("no-sound-server")}});
    // Every panel is made by the time a keyboard opens.
    session.click("Main", "BtnKFull");
    session.waitForWindow("FormKeyFull");
    EXPECT_FALSE(mapsLibpulse(pid)) << "libpulse was loaded before any use of the volume";
    session.click("Main", "BtnKFunction");
    session.waitForWindow("FormKfunction");
    EXPECT_TRUE(waitFor([&] { return mapsLibpulse(pid); }))
        << "the showing did not read the volume";
}

}  // namespace
}  // namespace dwell::test
