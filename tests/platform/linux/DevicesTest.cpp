// The sound server's volume, the CD door, shutdown through logind and the session bus, each
// against a private server that the test starts itself (or a socket that hangs): never the
// machine's own.

#include "Sandbox.h"

#include "platform/linux/LinuxServices.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

namespace dwell::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(LinuxVolume, SettingTheVolumeSetsBothChannelsOfTheDefaultSink)
{
    Sandbox sandbox;
    PrivateSoundServer pulse(sandbox);
    LinuxBlockingServices services;
    struct Row {
        const char* name;
        uint32_t volume;
        const char* left;
        const char* right;
    };
    const Row rows[] = {
        // clang-format off
        {"full left, silent right", 0x0000FFFF, "front-left: 65536", "front-right: 0 "},
        {"half and quarter", 0x40008000, "front-left: 32769", "front-right: 16384"},
        {"silence", 0, "front-left: 0 ", "front-right: 0 "},
        // clang-format on
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        services.waveOutSetVolume(row.volume);
        const std::string shown = pulse.pactl({"get-sink-volume", "@DEFAULT_SINK@"});
        EXPECT_NE(shown.find(row.left), std::string::npos) << shown;
        EXPECT_NE(shown.find(row.right), std::string::npos) << shown;
    }
}

TEST(LinuxVolume, ReadingTheVolumeScalesEachChannel)
{
    Sandbox sandbox;
    PrivateSoundServer pulse(sandbox);
    LinuxBlockingServices services;
    pulse.pactl({"set-sink-volume", "@DEFAULT_SINK@", "50%", "25%"});
    uint32_t volume = 0;
    ASSERT_TRUE(services.waveOutGetVolume(volume));
    EXPECT_EQ(volume, 0x40008000u);

    pulse.pactl({"set-sink-volume", "@DEFAULT_SINK@", "150%"});  // above full reads as full
    ASSERT_TRUE(services.waveOutGetVolume(volume));
    EXPECT_EQ(volume, 0xFFFFFFFFu);
}

TEST(LinuxVolume, NoSoundServerIsNoError)
{
    Sandbox sandbox;
    LinuxBlockingServices services;
    const ScopedEnv server("PULSE_SERVER", "unix:" + sandbox.path("no-such-socket"));
    uint32_t volume = 0x12345678;
    EXPECT_FALSE(services.waveOutGetVolume(volume));
    EXPECT_EQ(volume, 0x12345678u);
    services.waveOutSetVolume(0xFFFFFFFF);
}

// A server that takes the connection and never answers costs each call its limit, not more;
// the panels make these calls off their thread, but a call must still end.
TEST(LinuxVolume, AHungSoundServerCostsEachCallItsLimit)
{
    Sandbox sandbox;
    const HungServer hung(sandbox.path("pulse-hung"));
    const ScopedEnv server("PULSE_SERVER", "unix:" + hung.path());
    LinuxBlockingServices services;
    // Generous: a bound for a hang, not a measure of speed.
    const auto bound = limits::kSoundServer + 3s;

    uint32_t volume = 0x12345678;
    auto start = Clock::now();
    EXPECT_FALSE(services.waveOutGetVolume(volume));
    EXPECT_LT(Clock::now() - start, bound);
    EXPECT_EQ(volume, 0x12345678u);
    EXPECT_GE(hung.connections(), 1) << "the call never reached the hung server";

    start = Clock::now();
    services.waveOutSetVolume(0xFFFFFFFF);
    EXPECT_LT(Clock::now() - start, bound);
}

TEST(LinuxCdDoor, AMissingDriveGivesTheDeviceAndTheSystemsErrorText)
{
    if (std::filesystem::exists("/dev/cdrom"))
        GTEST_SKIP() << "this machine has a CD drive";
    LinuxBlockingServices services;
    const std::string expected = std::string("/dev/cdrom: ") + std::strerror(ENOENT);
    EXPECT_EQ(services.CdDoorCommand(CdDoor::Open), expected);
    EXPECT_EQ(services.CdDoorCommand(CdDoor::Close), expected);
}

TEST(LinuxShutdown, ShutdownAndRestartAskLogindInteractively)
{
    Sandbox sandbox;
    const PrivateLogind logind(sandbox);
    LinuxBlockingServices services;

    EXPECT_EQ(services.ExitWindowsEx(EWX_SHUTDOWN), "");
    EXPECT_EQ(services.ExitWindowsEx(EWX_REBOOT), "");

    EXPECT_TRUE(waitFor([&] {
        const std::string calls = logind.calls();
        return calls.find("PowerOff True") != std::string::npos
               && calls.find("Reboot True") != std::string::npos
               && calls.find("PowerOff True") < calls.find("Reboot True");
    })) << logind.calls();
}

TEST(LinuxShutdown, NoSystemBusIsARefusalThatSaysWhy)
{
    Sandbox sandbox;
    LinuxBlockingServices services;
    const ScopedEnv systemBus("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + sandbox.path("no-bus"));
    EXPECT_EQ(services.ExitWindowsEx(EWX_SHUTDOWN),
              std::string("cannot reach the login manager on the system bus (")
                  + std::strerror(ENOENT) + ")");
}

// A bus without logind on it answers with an error, and that error is the reason.
TEST(LinuxShutdown, ABusWithoutTheLoginManagerGivesItsErrorAsTheReason)
{
    Sandbox sandbox;
    const std::string address = "unix:path=" + sandbox.path("bus");
    sandbox.spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address});
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(sandbox.path("bus")); }));
    const ScopedEnv systemBus("DBUS_SYSTEM_BUS_ADDRESS", address);
    LinuxBlockingServices services;
    const std::string why = services.ExitWindowsEx(EWX_REBOOT);
    EXPECT_NE(why.find("org.freedesktop.login1"), std::string::npos) << why;
}

TEST(LinuxSessionBus, ABusThatAnswersIsAnAnswerAndNoneSaysWhy)
{
    Sandbox sandbox;
    const std::string address = "unix:path=" + sandbox.path("session");
    sandbox.spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address});
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(sandbox.path("session")); }));
    LinuxBlockingServices services;
    {
        const ScopedEnv sessionBus("DBUS_SESSION_BUS_ADDRESS", address);
        EXPECT_EQ(services.probeSessionBus(), "");
    }
    const ScopedEnv sessionBus("DBUS_SESSION_BUS_ADDRESS",
                               "unix:path=" + sandbox.path("no-session-bus"));
    EXPECT_EQ(services.probeSessionBus(),
              std::string("cannot reach the session bus (") + std::strerror(ENOENT) + ")");
}

}  // namespace
}  // namespace dwell::test
