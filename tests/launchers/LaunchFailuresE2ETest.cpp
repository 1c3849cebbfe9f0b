// What the launchers say when they cannot do what was asked, on a private X desktop with the
// real tapdeck and "Delay Click" 1: a command that does not exist, a program button with no
// command, each in the program's box, which closes by a rest on its OK (never a click); and a
// web-site line that begins with "~/", which reaches the desktop's handler as a path in the
// home folder. What a box says is read from the program's log, which has every box's text.

#include "base/Messages.h"
#include "delayclick/DwellBox.h"
#include "launchers/OpenAppButtons.h"
#include "support/Tapdeck.h"
#include "support/XSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace dwell::test {
namespace {

namespace fs = std::filesystem;
using openapp::Place;

class LaunchFailuresE2E : public ::testing::Test {
protected:
    void SetUp() override { log = session.tempDir() + "/tapdeck.log"; }

    // Starts tapdeck resting with a delay of 1 and more settings, its log in log.
    void start(const std::string& moreSettings, const std::map<std::string, std::string>& env = {})
    {
        tapdeck.writeSettings("[Keyboard]\nDelay Click=1\n" + moreSettings);
        tapdeck.start(env, log);
    }
    // Opens a panel from the launcher by a click, then takes the pointer away at once: with
    // a delay of 1 a rest on the button would act too.
    unsigned long openFromLauncher(const std::string& button, const std::string& title)
    {
        session.click("Main", button);
        pointAway();
        return session.waitForWindow(title);
    }
    void pointAt(unsigned long window, Place place)
    {
        const auto g = session.geometry(window);
        ASSERT_TRUE(g) << "the window is gone";
        session.movePointer(g->x + place.centreX(), g->y + place.centreY());
    }
    // A spot on no control of any panel.
    void pointAway() { session.movePointer(1200, 980); }

    // Waits for the program's box, checks that it says text, and answers it by resting on
    // its OK until it closes.
    void expectBoxClosedByRest(const std::string& text)
    {
        const unsigned long box = session.waitForWindow(kAppTitle);
        const std::string logged = std::string("box \"") + kAppTitle + "\": " + text + "\n";
        waitUntil("the box's text in the log: " + logged,
                  [&] { return readFile(log).find(logged) != std::string::npos; });
        const auto g = session.geometry(box);
        ASSERT_TRUE(g) << "the box vanished";
        const QRect ok = DwellBox::buttonRect(true, false, {g->width, g->height});
        session.movePointer(g->x + ok.center().x(), g->y + ok.center().y());
        waitUntil("the box to close by a rest on OK",
                  [&] { return !session.findWindow(kAppTitle); });
        pointAway();
    }

    XSession session;
    Tapdeck tapdeck{session};
    std::string log;
};

TEST_F(LaunchFailuresE2E, OtherWithACommandThatDoesNotExistSaysCannotStart)
{
    start("");
    const unsigned long panel = openFromLauncher("BtnKOpenApp", openapp::kTitle);
    pointAt(panel, openapp::kEdit);
    session.clickButton(1);
    session.run({"xdotool", "type", "--delay", "20", "dwell-no-such-program --now"});
    // The keys reach the line before the pointer reaches the button: the server keeps order.
    pointAt(panel, openapp::kOtherOpen);
    expectBoxClosedByRest("Cannot start dwell-no-such-program --now: No such file or directory.");
}

TEST_F(LaunchFailuresE2E, AProgramButtonWithNoCommandNamesItsKey)
{
    start("[openprogram]\ncustomapp3=\n");
    const unsigned long panel = openFromLauncher("BtnKOpenApp", openapp::kTitle);
    pointAt(panel, openapp::kProgramButtons[0].place);
    expectBoxClosedByRest("No program is set for Calculator: [openprogram] calculator in "
                          + tapdeck.settingsPath() + ".");
    pointAt(panel, openapp::customPlace(openapp::kCustomSlots[2]));
    expectBoxClosedByRest("No program is set for Custom Application 3: [openprogram] customapp3 in "
                          + tapdeck.settingsPath() + ".");
}

TEST_F(LaunchFailuresE2E, AWebSiteLineInTheHomeFolderReachesTheHandlerAsItsPath)
{
    // A home of the test's own with the page in it, and a private default handler for web
    // pages that writes down what it was given.
    const std::string dir = session.tempDir();
    const std::string home = dir + "/home";
    fs::create_directories(home);
    std::ofstream(home + "/x.html") << "<!DOCTYPE html>\n<html><body>x</body></html>\n";
    const std::string opened = dir + "/opened.txt";
    const std::string handler = dir + "/record-page.sh";
    std::ofstream(handler) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened << "'\n";
    fs::permissions(handler, fs::perms::owner_all);
    fs::create_directories(dir + "/xdg-data/applications");
    fs::create_directories(dir + "/xdg-config");
    std::ofstream(dir + "/xdg-data/applications/dwell-record.desktop")
        << "[Desktop Entry]\nType=Application\nName=Record\nExec=" << handler
        << " %u\nMimeType=text/html;\n";
    std::ofstream(dir + "/xdg-config/mimeapps.list")
        << "[Default Applications]\ntext/html=dwell-record.desktop\n";

    start("[www]\n1=~/x.html\n", {{"HOME", home},
                                  {"XDG_DATA_HOME", dir + "/xdg-data"},
                                  {"XDG_CONFIG_HOME", dir + "/xdg-config"},
                                  {"XDG_CURRENT_DESKTOP", "X-Generic"},
                                  {"BROWSER", ""}});
    openFromLauncher("BtnKopenWeb", "Open Website");
    session.pointAt("Open Website", "Btnw1");
    waitUntil("the handler to be given the page", [&] { return fs::exists(opened); });
    pointAway();
    EXPECT_EQ(readFile(opened), home + "/x.html\n");
}

}  // namespace
}  // namespace dwell::test
