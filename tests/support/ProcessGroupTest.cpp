// The harnesses' process groups: a stopped group leaves nothing behind, not even what its
// leader left running when it ended, and what left the groups is found by its environment.

#include "support/ProcessGroup.h"
#include "support/Files.h"
#include "support/Spawn.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace dwell::test {
namespace {

bool alive(pid_t pid)
{
    // A zombie has ended: its state in /proc/<pid>/stat is Z.
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    return !stat.empty() && stat.find(") Z ") == std::string::npos;
}

// What the leader left ignores SIGTERM, as a stuck program does: only the group's SIGKILL,
// sent while the ended leader still holds the group's number, ends it.
TEST(ProcessGroup, StoppingAGroupWhoseLeaderEndedEndsWhatTheLeaderLeftInIt)
{
    const std::string pidFile =
        (std::filesystem::temp_directory_path() / ("dwell-group-" + std::to_string(getpid())))
            .string();
    const pid_t leader =
        spawnGroup({"sh", "-c", "trap '' TERM; sleep 600 & echo $! > \"$0\"; exit 0", pidFile}, {});
    waitUntil("the leader to write down its child",
              [&] { return readFile(pidFile).ends_with('\n'); });
    const pid_t left = std::stoi(readFile(pidFile));
    std::filesystem::remove(pidFile);
    ASSERT_TRUE(alive(left));
    const int status = stopGroup(leader);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(waitFor([&] { return !alive(left); })) << "the leader's child outlived its group";
}

TEST(ProcessGroup, WhatLeftTheGroupsIsFoundByItsEnvironment)
{
    const std::string mark = "DWELL_TEST_MARK=" + std::to_string(getpid());
    const pid_t marked =
        spawnGroup({"sleep", "600"}, {{"DWELL_TEST_MARK", std::to_string(getpid())}});
    const pid_t unmarked = spawnGroup({"sleep", "600"}, {});
    EXPECT_TRUE(waitFor([&] { return processesWithEnvironment(mark) == std::set{marked}; }))
        << "found " << processesWithEnvironment(mark).size() << " processes";
    killGroup(marked);
    killGroup(unmarked);
    EXPECT_TRUE(processesWithEnvironment(mark).empty());
}

}  // namespace
}  // namespace dwell::test
