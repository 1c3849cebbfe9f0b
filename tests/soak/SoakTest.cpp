// Hours of use in a few seconds: the full keyboard acting ten thousand times by delay click,
// and a thousand programs started from the application launcher, each followed by what the
// process holds afterwards (memory, open files, threads, children).

#include "../kit/PanelFixture.h"

#include "keyboards/KFullMain.h"
#include "launchers/OpenApp.h"
#include "platform/linux/LinuxServices.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace dwell {
namespace {

namespace fs = std::filesystem;

// What the process holds at one moment.
struct Holdings {
    long residentKb = 0;
    long fds = 0;
    long threads = 0;
    long zombies = 0;  // children that ended and were never collected
};

long entries(const char* folder)
{
    std::error_code ec;
    long n = 0;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        ++n;
    return n;
}

Holdings holdings()
{
    Holdings h;
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    h.residentKb = resident * (::sysconf(_SC_PAGESIZE) / 1024);
    h.fds = entries("/proc/self/fd");
    h.threads = entries("/proc/self/task");
    const std::string self = std::to_string(::getpid());
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        std::string state, parent;
        rest >> state >> parent;
        h.zombies += state == "Z" && parent == self;
    }
    return h;
}

// Resident memory is measured only without the sanitizers, whose quarantine keeps freed
// memory on purpose.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMeasureMemory = false;
#else
constexpr bool kMeasureMemory = true;
#endif
constexpr long kGrowthLimitKb = 1024;

void expectNothingGained(const Holdings& before, const Holdings& after)
{
    if (kMeasureMemory) {
        EXPECT_LT(after.residentKb - before.residentKb, kGrowthLimitKb)
            << "resident " << before.residentKb << " kB -> " << after.residentKb << " kB";
    }
    EXPECT_EQ(after.fds, before.fds);
    EXPECT_EQ(after.threads, before.threads);
    EXPECT_EQ(after.zombies, 0);
    std::printf("soak: resident %ld kB -> %ld kB, descriptors %ld -> %ld, threads %ld -> %ld, "
                "zombies %ld\n",
                before.residentKb, after.residentKb, before.fds, after.fds, before.threads,
                after.threads, after.zombies);
}

using SoakTest = test::PanelFixture<>;

TEST_F(SoakTest, TenThousandDelayClicksOnTheFullKeyboardLeaveNothingBehind)
{
    writeDelay(1);
    TFormKFull panel(context(), [] {});
    panel.FormShow();
    panel.show();
    ShapeButton* keyA = panel.button("Btn25");
    ShapeButton* shift = panel.button("BtnSHift");
    ASSERT_TRUE(keyA && shift);

    // Resting on A acts at every tick; every hundredth activation the pointer moves to Shift
    // and back, so latching and leaving are in the run too.
    size_t acted = 0;
    const auto activations = [&](int count) {
        enter(keyA);
        for (int i = 1; i <= count; ++i) {
            panel.TimerClickTimer();
            if (i % 100 == 0) {
                leave(keyA);
                enter(shift);
                panel.TimerClickTimer();
                leave(shift);
                enter(keyA);
                // Each tick typed an a (down and up) and the visit latched or let go Shift.
                acted += platform.keyEvents().size();
                platform.clear();  // the recorder's own log is not the panel's memory
                QCoreApplication::processEvents();
            }
        }
        leave(keyA);
    };
    activations(1000);  // caches, fonts and the first paints settle
    const Holdings before = holdings();
    activations(10000);
    const Holdings after = holdings();
    expectNothingGained(before, after);
    EXPECT_EQ(acted, 11000u * 2 + 110 * 1);
    EXPECT_TRUE(messages.shown.empty());
}

// A recorder that starts programs for real, as the desktop's platform does.
class StartingPlatform : public RecordingPlatform {
public:
    unsigned WinExec(const std::string& cmdLine, int showCmd, std::string* reason) override
    {
        return services.WinExec(cmdLine, showCmd, reason);
    }
    LinuxServices services;
};

TEST_F(SoakTest, AThousandProgramsStartedFromTheLauncherLeaveNothingBehind)
{
    writeFile("[Keyboard]\nDelay Click=1\n[openprogram]\ncustomapp1=/bin/true\n");
    StartingPlatform starting;
    TFormOpenApp panel({starting, messages, *settings});
    panel.FormShow();
    ShapeButton* custom = panel.button("BtnCustom1");
    ASSERT_NE(custom, nullptr);

    // The reaper collects each program as it ends: wait for the last ones before counting.
    const auto settled = [] {
        for (int i = 0; i < 500 && holdings().zombies > 0; ++i)
            ::usleep(10000);
        for (int i = 0; i < 500 && entries("/proc/self/task") > 1; ++i)
            ::usleep(10000);
    };
    const auto starts = [&](int count) {
        for (int i = 0; i < count; ++i) {
            clickOn(custom);
            if (i % 50 == 49)
                QCoreApplication::processEvents();
        }
        settled();
    };
    starts(50);
    const Holdings before = holdings();
    starts(1000);
    const Holdings after = holdings();
    expectNothingGained(before, after);
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace dwell
