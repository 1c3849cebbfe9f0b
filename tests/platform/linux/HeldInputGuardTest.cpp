// The guard keeps a key-release watcher running beside the program: when the watcher ends,
// a new one starts at once and hears of everything held; when none can, the program hears of
// it once. The watchers here are small scripts that note their pid and write down the records
// they are told, in the guard's own format; no display is needed.

#include "Sandbox.h"

#include "platform/linux/HeldInputGuard.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace dwell::test {
namespace {

namespace fs = std::filesystem;

// A watcher that says it is ready and then keeps what it is told in <dir>/told.<pid>, noting
// its pid on a line of <dir>/pids at its start.
constexpr const char* kRecordingWatcher = "dir=\"$(dirname \"$0\")\"\n"
                                          "echo $$ >> \"$dir/pids\"\n"
                                          "printf R >&0\n"
                                          "exec cat > \"$dir/told.$$\"\n";

void writeScript(const std::string& path, const std::string& body)
{
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all);
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The records of HeldInputGuard.h as bytes.
std::string record(char kind, unsigned code, bool down)
{
    return {kind, static_cast<char>(code), static_cast<char>(down ? 1 : 0)};
}

// What the guard tells the program, as it tells it (from its own thread).
struct Told {
    std::mutex mutex;
    std::vector<std::string> texts;

    HeldInputGuard::UnguardedHandler handler()
    {
        return [this](const std::string& text) {
            const std::lock_guard lock(mutex);
            texts.push_back(text);
        };
    }
    std::vector<std::string> seen()
    {
        const std::lock_guard lock(mutex);
        return texts;
    }
};

class HeldInputGuardTest : public ::testing::Test {
protected:
    // Starts the guard with this watcher script and waits until the watcher is ready.
    void start(const std::string& body)
    {
        writeScript(watcher, body);
        guard.onUnguarded(told.handler());
        std::string error;
        ASSERT_TRUE(guard.start(watcher, std::vector<std::string>{}, error)) << error;
    }
    // The records the watcher of pid was told so far.
    std::string toldTo(pid_t pid) { return readFile(sandbox.path("told." + std::to_string(pid))); }
    // Waits until the watcher of pid has said it is ready (its file exists once it has).
    void waitUntilReady(pid_t pid)
    {
        const std::string told = sandbox.path("told." + std::to_string(pid));
        ASSERT_TRUE(waitFor([&] { return fs::exists(told); }))
            << "the watcher " << pid << " never became ready";
    }
    // Kills the watcher running now and waits for the one that follows; -1 when none does.
    pid_t killWatcherAndAwaitTheNext()
    {
        const pid_t old = guard.watcherPid();
        ::kill(old, SIGKILL);
        pid_t next = -1;
        waitFor([&] {
            next = guard.watcherPid();
            return next != old && next > 0;
        });
        return next == old ? -1 : next;
    }

    Sandbox sandbox;
    std::string watcher = sandbox.path("watcher");
    Told told;
    HeldInputGuard guard;  // last: it goes first, before the handler's record
};

TEST_F(HeldInputGuardTest, AKilledWatcherIsFollowedAtOnceByOneToldOfEverythingHeld)
{
    start(kRecordingWatcher);
    const pid_t first = guard.watcherPid();
    waitUntilReady(first);
    guard.pressed(HeldInputRecord::Key, 50);  // Shift_L
    guard.pressed(HeldInputRecord::Key, 37);
    guard.released(HeldInputRecord::Key, 37);
    guard.pressed(HeldInputRecord::Button, 1);
    ASSERT_TRUE(waitFor([&] { return toldTo(first).size() == 12; })) << toldTo(first).size();

    // No record is sent: the guard sees the watcher's end by itself.
    const pid_t second = killWatcherAndAwaitTheNext();
    ASSERT_GT(second, 0) << "no new watcher started";
    waitUntilReady(second);
    const std::string held = record('B', 1, true) + record('K', 50, true);
    EXPECT_TRUE(waitFor([&] { return toldTo(second) == held; }))
        << "the new watcher was told " << toldTo(second).size() << " bytes";

    // What follows goes to the new watcher.
    guard.released(HeldInputRecord::Key, 50);
    EXPECT_TRUE(waitFor([&] { return toldTo(second) == held + record('K', 50, false); }));
    EXPECT_TRUE(guard.running());
    EXPECT_TRUE(told.seen().empty()) << told.seen().front();
}

TEST_F(HeldInputGuardTest, WhenNoNewWatcherCanStartTheProgramHearsItOnce)
{
    start(kRecordingWatcher);
    waitUntilReady(guard.watcherPid());
    guard.pressed(HeldInputRecord::Key, 50);
    fs::remove(watcher);

    ::kill(guard.watcherPid(), SIGKILL);
    ASSERT_TRUE(waitFor([&] { return !told.seen().empty(); })) << "the program was never told";
    EXPECT_EQ(guard.watcherPid(), -1) << "a watcher started from a removed file";
    const std::string text = told.seen().front();
    EXPECT_EQ(text, "The key-release watcher ended and cannot be started again: " + watcher
                        + ": No such file or directory. Keys and buttons that this program "
                          "holds may stay held after a crash.");
    EXPECT_FALSE(guard.running());
    // Keys go on working without a watcher, and nothing more is said.
    guard.released(HeldInputRecord::Key, 50);
    guard.pressed(HeldInputRecord::Key, 50);
    EXPECT_EQ(told.seen().size(), 1u);
    // A handler set afterwards hears of it at once, as a program that builds its boxes later.
    Told late;
    guard.onUnguarded(late.handler());
    EXPECT_EQ(late.seen(), std::vector<std::string>{text});
}

// Rows of watchers that cannot work here: the program is told once, and the number of
// watchers started is bounded.
struct FailingWatcherRow {
    const char* name;
    const char* body;
    size_t starts;         // watchers started in all
    const char* toldText;  // what the program is told, in part
};

void PrintTo(const FailingWatcherRow& row, std::ostream* out)
{
    *out << row.name;
}

class FailingWatcher : public HeldInputGuardTest,
                       public ::testing::WithParamInterface<FailingWatcherRow> {};

TEST_P(FailingWatcher, IsNotStartedOverAndOverAndTheProgramHearsItOnce)
{
    start(GetParam().body);
    ASSERT_TRUE(waitFor([&] { return !told.seen().empty(); })) << "the program was never told";
    EXPECT_EQ(told.seen().size(), 1u);
    EXPECT_NE(told.seen().front().find(GetParam().toldText), std::string::npos)
        << told.seen().front();
    EXPECT_EQ(lines(readFile(sandbox.path("pids"))).size(), GetParam().starts);
    EXPECT_FALSE(guard.running());
}

const FailingWatcherRow kFailingWatcherRows[] = {
    // As deckguard does when its display or the compositor's fake input is not there.
    {"EndsBeforeItIsReady", "echo $$ >> \"$(dirname \"$0\")/pids\"\nexit 1\n", 1,
     "ended before it could release anything"},
    {"EndsAsSoonAsItIsReady", "echo $$ >> \"$(dirname \"$0\")/pids\"\nprintf R >&0\nexit 0\n",
     1 + HeldInputGuard::kRestartsPerWindow, "ended 6 times within 60 seconds"},
};
INSTANTIATE_TEST_SUITE_P(Rows, FailingWatcher, ::testing::ValuesIn(kFailingWatcherRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HeldInputGuard, AWatcherThatIsNotInstalledIsToldAtOnce)
{
    Told told;
    HeldInputGuard guard;
    std::string error;
    EXPECT_FALSE(guard.start("", std::vector<std::string>{}, error));
    guard.onUnguarded(told.handler());
    EXPECT_EQ(told.seen(), std::vector<std::string>{HeldInputGuard::unguardedText(error)});
    EXPECT_NE(error.find("not installed"), std::string::npos) << error;
}

}  // namespace
}  // namespace dwell::test
