// The Wayland Platform on a private headless KWin, whose fake input it uses: a key and a
// click reach a Wayland window, and a key left held by a program that is killed is released
// (by its watcher, deckguard: KWin itself keeps a dead fake-input client's keys pressed).
// The injecting program is installed under a desktop entry that asks for fake input, as KWin
// requires; the window is a full-screen Qt window that writes what reaches it into a file.

#include "KwinSession.h"
#include "support/Files.h"
#include "support/ProcessGroup.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace dwell::test {
namespace {

// Whether the watcher pid has said that it is ready: only then does it wait on its program's
// socket and its display together (a poll of two), while on its way there it waits on the
// display alone. A watcher killed before that is one the program rightly gives up on (it
// could not have worked), so a test of a restart kills only a ready one. Read from the call
// it waits in, as /proc tells of a child of this test.
bool watcherIsReady(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    std::string fds, count;
    if (!(in >> number >> fds >> count))
        return false;
    bool polls = number == SYS_ppoll;
#ifdef SYS_poll
    polls = polls || number == SYS_poll;
#endif
    return polls && count == "0x2";
}

class KwinSmoke : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string missing = KwinSession::missingPackages();
        if (!missing.empty())
            GTEST_SKIP() << "no headless KWin to test on: install " << missing
                         << " (scripts/setup.sh does)";
        const char* bin = std::getenv("DWELL_BIN_DIR");
        ASSERT_TRUE(bin) << "DWELL_BIN_DIR is not set";
        const std::string folder = bin;
        session = std::make_unique<KwinSession>(
            std::vector<std::string>{folder + "/wayland-input-client", folder + "/deckguard"});
        client = session->installed("wayland-input-client");
        // A headless seat has a pointer only while a device that can point is there: one
        // client stays for the whole test, and the window starts after it, so that it binds
        // the pointer from the start.
        stay("stay");
        received = session->dir() + "/received.txt";
        session->spawn({session->copyIn(folder + "/wayland-sink"), received},
                       {{"QT_QPA_PLATFORM", "wayland"}});
        waitUntil("the Wayland window to have the keyboard focus",
                  [&] { return ::access((received + ".focus").c_str(), F_OK) == 0; });
    }

    // Starts the client in a mode that waits to be killed; returns once it says "held".
    pid_t stay(const std::string& mode)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        const pid_t pid = session->spawn({client, mode}, {}, fds[1]);
        ::close(fds[1]);
        std::string said;
        char buffer[64];
        for (ssize_t n; said.find("held") == std::string::npos
                        && (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, static_cast<size_t>(n));
        ::close(fds[0]);
        if (said.find("held") == std::string::npos)
            throw std::runtime_error("the input client (" + mode
                                     + ") ended before it was ready: "
                                       "see "
                                     + session->dir() + "/kwin.log");
        return pid;
    }

    void waitForReceived(const std::string& expected)
    {
        waitUntil("\"" + expected + "\" in the window's file",
                  [&] { return readFile(received).size() >= expected.size(); });
        EXPECT_EQ(readFile(received), expected);
    }

    std::unique_ptr<KwinSession> session;
    std::string client;
    std::string received;
};

TEST_F(KwinSmoke, AKeyAndAClickArriveThroughFakeInput)
{
    ASSERT_EQ(session->run({client, "type", "aB1"}), 0);
    waitForReceived("aB1");
    ASSERT_EQ(session->run({client, "click"}), 0);
    waitForReceived("aB1<click 1>");
}

TEST_F(KwinSmoke, AfterSigkillWithShiftHeldTheNextKeysArriveUnshifted)
{
    const std::string watcher = session->installed("deckguard");
    const std::set<pid_t> watchersBefore = processesOf(watcher);
    const pid_t holder = stay("hold-shift");
    session->kill(holder);
    waitUntil("the killed program's watcher to release its keys and end",
              [&] { return processesOf(watcher) == watchersBefore; });
    ASSERT_EQ(session->run({client, "type", "ab"}), 0);
    waitForReceived("ab");
}

// The watcher of a program that holds Shift is killed: the program starts a new one at once
// and tells it that Shift is held, and that one releases it when the program is killed too.
TEST_F(KwinSmoke, AKilledWatcherIsFollowedByOneThatReleasesTheShiftOfAKilledProgram)
{
    const std::string watcher = session->installed("deckguard");
    const std::set<pid_t> others = processesOf(watcher);
    const pid_t holder = stay("hold-shift");
    const auto holdersWatchers = [&] {
        std::set<pid_t> own;
        for (pid_t pid : processesOf(watcher))
            if (!others.contains(pid))
                own.insert(pid);
        return own;
    };
    std::set<pid_t> first;
    waitUntil("the holder's watcher to be ready", [&] {
        first = holdersWatchers();
        return first.size() == 1 && watcherIsReady(*first.begin());
    });
    ::kill(*first.begin(), SIGKILL);
    waitUntil("a new watcher for the holder", [&] {
        const std::set<pid_t> now = holdersWatchers();
        return now.size() == 1 && now != first;
    });
    session->kill(holder);
    waitUntil("the new watcher to release the holder's Shift and end",
              [&] { return holdersWatchers().empty(); });
    ASSERT_EQ(session->run({client, "type", "ab"}), 0);
    waitForReceived("ab");
}

}  // namespace
}  // namespace dwell::test
