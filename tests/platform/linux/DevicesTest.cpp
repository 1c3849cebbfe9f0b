// The sound server's volume, the CD door, and shutdown through logind, each against a
// private server that the test starts itself: never the machine's own.

#include "Sandbox.h"

#include "platform/linux/LinuxServices.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace dwell::test {
namespace {

TEST(LinuxVolume, SettingTheVolumeSetsBothChannelsOfTheDefaultSink)
{
    Sandbox sandbox;
    PrivateSoundServer pulse(sandbox);
    LinuxServices services;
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
    LinuxServices services;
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
    LinuxServices services;
    const ScopedEnv server("PULSE_SERVER", "unix:" + sandbox.path("no-such-socket"));
    uint32_t volume = 0x12345678;
    EXPECT_FALSE(services.waveOutGetVolume(volume));
    EXPECT_EQ(volume, 0x12345678u);
    services.waveOutSetVolume(0xFFFFFFFF);
}

TEST(LinuxCdDoor, AMissingDriveGivesTheSystemsErrorText)
{
    if (std::filesystem::exists("/dev/cdrom"))
        GTEST_SKIP() << "this machine has a CD drive";
    LinuxServices services;
    EXPECT_EQ(services.CdDoorCommand(CdDoor::Open), std::strerror(ENOENT));
    EXPECT_EQ(services.CdDoorCommand(CdDoor::Close), std::strerror(ENOENT));
}

TEST(LinuxShutdown, ShutdownAndRestartAskLogindInteractively)
{
    Sandbox sandbox;
    const PrivateLogind logind(sandbox);
    LinuxServices services;

    EXPECT_TRUE(services.ExitWindowsEx(EWX_SHUTDOWN));
    EXPECT_TRUE(services.ExitWindowsEx(EWX_REBOOT));

    EXPECT_TRUE(waitFor([&] {
        const std::string calls = logind.calls();
        return calls.find("PowerOff True") != std::string::npos
               && calls.find("Reboot True") != std::string::npos
               && calls.find("PowerOff True") < calls.find("Reboot True");
    })) << logind.calls();
}

TEST(LinuxShutdown, NoLogindMeansRefused)
{
    Sandbox sandbox;
    LinuxServices services;
    const ScopedEnv systemBus("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + sandbox.path("no-bus"));
    EXPECT_FALSE(services.ExitWindowsEx(EWX_SHUTDOWN));
}

}  // namespace
}  // namespace dwell::test
