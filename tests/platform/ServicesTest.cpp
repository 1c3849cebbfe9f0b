// The desktop's Platform offers the services that need no display through the Linux
// services it holds; their own tests (tests/platform/linux) run without any X server.

#include "Desktop.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace dwell::test {
namespace {

TEST(X11Services, EveryServiceCallReachesTheLinuxServices)
{
    Desktop desk;
    const std::string script = desk.path("started");
    std::ofstream(script) << "#!/bin/sh\ntouch \"$0.ran\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const ScopedEnv server("PULSE_SERVER", "unix:" + desk.path("no-such-socket"));
    const ScopedEnv systemBus("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + desk.path("no-bus"));

    EXPECT_EQ(desk.platform->WinExec(script, SW_SHOW, nullptr), 33u);
    EXPECT_TRUE(waitFor([&] { return std::filesystem::exists(script + ".ran"); }))
        << "the started program never ran";
    std::string reason;
    EXPECT_EQ(desk.platform->WinExec("dwell-no-such-program", SW_SHOW, &reason), 2u);
    EXPECT_EQ(reason, "No such file or directory");
    const std::shared_ptr<BlockingServices> blocking = desk.platform->blockingServices();
    uint32_t volume = 0x12345678;
    EXPECT_FALSE(blocking->waveOutGetVolume(volume));
    EXPECT_NE(blocking->ExitWindowsEx(EWX_SHUTDOWN), "");
    if (!std::filesystem::exists("/dev/cdrom")) {
        EXPECT_EQ(blocking->CdDoorCommand(CdDoor::Open),
                  std::string("/dev/cdrom: ") + std::strerror(ENOENT));
    }
}

}  // namespace
}  // namespace dwell::test
