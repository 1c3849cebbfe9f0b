// The application launcher on a private X desktop: the real tapdeck, programs that write
// down the arguments they were started with, the full keyboard typing into the launcher's
// line and into its setup, and the file chooser opened and cancelled as a user would.

#include "launchers/OpenAppButtons.h"
#include "support/XSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace dwell::test {
namespace {

namespace fs = std::filesystem;
using openapp::Place;

// A delay for tests that click: long enough that no dwell fires while the pointer visits a
// control to click it. Tests of resting use a delay of 1.
constexpr int kClicksOnly = 10;

// Where the launcher is moved for the tests that type: below the full keyboard, which covers
// the launcher's lower half at its first place.
constexpr int kBelowKeyboardX = 300, kBelowKeyboardY = 600;

class OpenAppE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = session.installProgram("tapdeck");
        bin = session.tempDir() + "/bin";
        args = session.tempDir() + "/args.txt";
        fs::create_directories(bin);
        // "rec" writes down each argument it was given on a line of its own.
        const std::string rec = bin + "/rec";
        std::ofstream(rec) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << args << ".part'\nmv '"
                           << args << ".part' '" << args << "'\n";
        fs::permissions(rec, fs::perms::owner_all);
    }

    void writeSettings(int delaySeconds, const std::string& more = "")
    {
        std::ofstream(session.tempDir() + "/setting.ini")
            << "[Keyboard]\nDelay Click=" << delaySeconds << "\n"
            << more;
    }

    // Starts tapdeck, with rec on its PATH, and opens the full keyboard (when asked) and then
    // the application launcher by clicks on the launcher panel, which then rolls up out of
    // their way. The keyboard comes first: the application launcher, once open, covers the
    // launcher panel's "Normal" button.
    void start(bool withKeyboard)
    {
        const char* path = std::getenv("PATH");
        session.spawn({program}, {{"PATH", bin + ":" + (path ? path : "/usr/bin:/bin")}});
        if (withKeyboard)
            openFromLauncher("BtnKFull", "FormKeyFull");
        panel = openFromLauncher("BtnKOpenApp", openapp::kTitle);
        const unsigned long launcher = session.waitForWindow("Main");
        const int full = session.geometry(launcher)->height;
        session.click("Main", "BtnRoll");
        pointAway();
        waitUntil("the launcher to roll up",
                  [&] { return session.geometry(launcher)->height < full / 2; });
    }

    // Clicks a button of the launcher panel until the panel it opens is there: a click that
    // comes before tapdeck has built its other panels opens nothing.
    unsigned long openFromLauncher(const std::string& button, const std::string& title)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            session.click("Main", button);
            // The pointer leaves the button at once: with a delay of 1 it would act again.
            pointAway();
            if (waitFor([&] { return session.findWindow(title).has_value(); },
                        std::chrono::seconds(3)))
                break;
        }
        return session.waitForWindow(title);
    }

    void moveBelowKeyboard()
    {
        session.run({"xdotool", "windowmove", std::to_string(panel),
                     std::to_string(kBelowKeyboardX), std::to_string(kBelowKeyboardY)});
        waitUntil("the application launcher below the keyboard", [&] {
            const auto g = session.geometry(panel);
            return g && g->x == kBelowKeyboardX && g->y == kBelowKeyboardY;
        });
    }

    void pointAt(unsigned long window, Place place)
    {
        const auto g = session.geometry(window);
        ASSERT_TRUE(g) << "the window is gone";
        session.movePointer(g->x + place.centreX(), g->y + place.centreY());
    }
    void clickAt(unsigned long window, Place place)
    {
        pointAt(window, place);
        session.clickButton(1);
    }
    // A spot on no control of any panel.
    void pointAway() { session.movePointer(1200, 980); }

    // Clicks keys of the full keyboard into window, each delivered before the next.
    void type(unsigned long window, const std::vector<std::string>& keys)
    {
        session.listenToKeys(window);
        int presses = 0;
        bool shiftLatched = false;
        for (const std::string& key : keys) {
            session.click("FormKeyFull", key);
            // Away from the keyboard while the key travels: no key is rested on.
            pointAway();
            // A latched Shift is pressed at the first click and only released at the second.
            if (key == "BtnSHift") {
                shiftLatched = !shiftLatched;
                if (!shiftLatched)
                    continue;
            }
            ++presses;
            waitUntil("key press " + std::to_string(presses) + " delivered",
                      [&] { return session.keyPressesSeen(window) >= presses; });
        }
    }

    std::string argsRecorded()
    {
        waitUntil("rec to write down its arguments in " + args, [&] { return fs::exists(args); });
        return readFile(args);
    }

    XSession session;
    std::string program;
    std::string bin;
    std::string args;
    unsigned long panel = 0;
};

TEST_F(OpenAppE2E, AButtonStartsTheCommandLineOfItsKeyWithoutAShell)
{
    writeSettings(kClicksOnly, "[openprogram]\ncalculator=rec \"one two\" three;$(x)\n");
    start(false);
    clickAt(panel, openapp::kProgramButtons[0].place);
    EXPECT_EQ(argsRecorded(), "one two\nthree;$(x)\n");
}

TEST_F(OpenAppE2E, RestingOnACustomSlotStartsItsCommandLine)
{
    writeSettings(1, "[openprogram]\ncustomapp2=rec slot-two\n");
    start(false);
    pointAt(panel, openapp::customPlace(openapp::kCustomSlots[1]));
    EXPECT_EQ(argsRecorded(), "slot-two\n");
    pointAway();
}

TEST_F(OpenAppE2E, ALineTypedWithTheFullKeyboardReachesTheProgramLiterally)
{
    writeSettings(kClicksOnly);
    start(true);
    moveBelowKeyboard();
    clickAt(panel, openapp::kEdit);
    // rec a;$(b)
    type(panel, {"Btn16", "Btn15", "Btn39", "BtnSpc", "Btn25", "Btn34", "BtnSHift", "Btn4", "Btn9",
                 "BtnSHift", "Btn41", "BtnSHift", "Btn10", "BtnSHift"});
    clickAt(panel, openapp::kOtherOpen);
    EXPECT_EQ(argsRecorded(), "a;$(b)\n");
}

TEST_F(OpenAppE2E, TheSetupTypedIntoWithTheKeyboardAndConfirmedByRestingWritesTheFile)
{
    writeSettings(kClicksOnly);
    start(true);
    moveBelowKeyboard();
    // The setup reads the delay when it opens: resting on its OK acts after a second, while
    // the keyboard keeps the long delay it read when it was shown.
    writeSettings(1);
    clickAt(panel, openapp::customSetPlace(openapp::kCustomSlots[0]));
    const unsigned long setup = session.waitForWindow(openapp::setup::kTitle);
    namespace su = openapp::setup;
    clickAt(setup, su::inFrame(1, su::kName));
    type(setup, {"Btn25", "Btn26"});  // as
    clickAt(setup, su::inFrame(1, su::kFile));
    type(setup, {"Btn16", "Btn15", "Btn39"});  // rec
    pointAt(setup, su::kOk);
    const std::string ini = session.tempDir() + "/setting.ini";
    waitUntil("the setup to write its keys",
              [&] { return readFile(ini).find("customapp4=") != std::string::npos; });
    EXPECT_EQ(readFile(ini), "[Keyboard]\nDelay Click=1\n[openprogram]\n"
                             "customname1=as\ncustomapp1=rec\n"
                             "customname2=none\ncustomapp2=\n"
                             "customname3=none\ncustomapp3=\n"
                             "customname4=none\ncustomapp4=\n");
    waitUntil("the setup to close", [&] { return !session.findWindow(su::kTitle); });
    pointAway();
    clickAt(panel, openapp::customPlace(openapp::kCustomSlots[0]));
    EXPECT_EQ(argsRecorded(), "\n") << "the slot starts its program";
}

// The chooser opens over the "..." it was opened from. Cancelled from the keyboard with the
// pointer still there, it stays closed until the pointer has left and come back.
// The application launcher opens over the launcher's button under a pointer that stays: the
// controls that now lie under the pointer start nothing, and the button opens it once.
TEST_F(OpenAppE2E, RestingOnOpenApplicationOpensItAndNothingElse)
{
    const struct {
        const char* name;
        int x;  // in the button, from its left
    } spots[] = {{"Centre", 36}, {"LeftEdge", 3}};
    for (const auto& spot : spots) {
        SCOPED_TRACE(spot.name);
        XSession desktop;
        const std::string tapdeck = desktop.installProgram("tapdeck");
        std::ofstream(desktop.tempDir() + "/setting.ini")
            << "[Keyboard]\nDelay Click=1\n[openprogram]\n"
            << "customapp1=rec slot-one\ncustomapp2=rec slot-two\n"
            << "customapp3=rec slot-three\ncustomapp4=rec slot-four\n";
        const char* path = std::getenv("PATH");
        desktop.spawn({tapdeck}, {{"PATH", bin + ":" + (path ? path : "/usr/bin:/bin")}});
        const unsigned long launcher = desktop.waitForWindow("Main");
        const auto g = desktop.geometry(launcher);
        ASSERT_TRUE(g);
        const Rect button = controlRect("Main", "BtnKOpenApp");
        desktop.movePointer(g->x + button.x + spot.x, g->y + button.centreY());
        desktop.waitForWindow(openapp::kTitle);
        EXPECT_FALSE(waitFor(
            [&] {
                return fs::exists(args) || desktop.findWindow(openapp::setup::kTitle).has_value();
            },
            std::chrono::seconds(4)))
            << "a control under the still pointer acted: "
            << (fs::exists(args) ? readFile(args) : "the setup opened");
        fs::remove(args);
    }
}

TEST_F(OpenAppE2E, AfterCancelTheChooserOpensAgainOnlyOnceThePointerHasLeftTheDots)
{
    writeSettings(1);
    start(false);
    const auto cancelChooser = [&] {
        const unsigned long chooser = session.waitForWindow(openapp::kChooserTitle);
        session.focus(chooser);
        session.run({"xdotool", "key", "Escape"});
        waitUntil("the chooser to close",
                  [&] { return !session.findWindow(openapp::kChooserTitle); });
    };
    pointAt(panel, openapp::kOtherSet);
    cancelChooser();
    // Three delays with the pointer resting where it was.
    EXPECT_FALSE(waitFor([&] { return session.findWindow(openapp::kChooserTitle).has_value(); },
                         std::chrono::seconds(3)))
        << "the chooser opened again under a pointer that never left";
    pointAway();
    pointAt(panel, openapp::kOtherSet);
    cancelChooser();
    pointAway();
}

}  // namespace
}  // namespace dwell::test
