// tapdeck on a private X desktop: the real program, a real terminal holding the focus.

#include "support/XSession.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

namespace dwell::test {
namespace {

namespace fs = std::filesystem;

constexpr int kMainX = 371, kMainY = 147;

// A private copy of tapdeck: its setting.ini lives next to the executable.
class TapdeckE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = session.tempDir() + "/tapdeck";
        fs::copy_file(XSession::binDir() + "/tapdeck", program);
    }
    void writeSettings(const std::string& text) { std::ofstream(settingsPath()) << text; }
    std::string settingsPath() const { return session.tempDir() + "/setting.ini"; }
    pid_t start()
    {
        const pid_t pid = session.spawn({program});
        const bool shown = XSession::waitFor([&] { return session.findWindow("Main").has_value(); });
        EXPECT_TRUE(shown) << "the launcher never appeared";
        return pid;
    }
    // Moves the pointer onto the centre of a launcher button (client rectangle given).
    void pointAt(int x, int y, int w, int h)
    {
        session.movePointer(kMainX + x + w / 2, kMainY + y + h / 2);
    }

    XSession session;
    std::string program;
};

TEST_F(TapdeckE2E, StartsWithoutASettingsFileAndShowsTheLauncherAtItsPlace)
{
    start();
    const auto main = session.findWindow("Main");
    ASSERT_TRUE(main);
    const auto g = session.geometry(*main);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->x, kMainX);
    EXPECT_EQ(g->y, kMainY);
    EXPECT_EQ(g->width, 182);
    EXPECT_EQ(g->height, 316);
    // Nothing is written at start; the other panels start hidden.
    EXPECT_FALSE(fs::exists(settingsPath()));
    EXPECT_FALSE(session.findWindow("FormKNumPad"));
}

TEST_F(TapdeckE2E, RestingOnALauncherButtonOpensItsPanelAndTheTerminalKeepsTheFocus)
{
    writeSettings("[Keyboard]\nDelay Click=1\n");
    session.startCatTerminal(session.tempDir() + "/typed.txt");
    const unsigned long terminal = session.focusedWindow();
    ASSERT_NE(terminal, 0u);
    start();
    pointAt(96, 104, 73, 57);  // BtnKNumpad
    EXPECT_TRUE(XSession::waitFor([&] { return session.findWindow("FormKNumPad").has_value(); }));
    EXPECT_EQ(session.focusedWindow(), terminal);
}

TEST_F(TapdeckE2E, ExitEndsTheProgramWithNoKeyOrButtonHeld)
{
    const pid_t pid = start();
    pointAt(96, 288, 73, 17);  // BtnExit
    session.clickButton(1);
    EXPECT_TRUE(XSession::waitFor([&] { return !session.running(pid); }));
    EXPECT_TRUE(session.keysDown().empty());
    EXPECT_FALSE(session.buttonsDown());
}

TEST_F(TapdeckE2E, TerminationBySignalIsAnOrderlyExit)
{
    const pid_t pid = start();
    const int status = session.stop(pid);  // SIGTERM first
    EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(session.keysDown().empty());
}

}  // namespace
}  // namespace dwell::test
