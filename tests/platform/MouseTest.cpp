// The sound server's volume, the CD door, shutdown through logind and the mouse buttons.

#include "Desktop.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace dwell::test {
namespace {

// A PulseAudio daemon of the test's own with one null sink, reached through PULSE_SERVER.
struct SoundServer {
    XSession& session;
    std::string socket;
    ScopedEnv server;

    explicit SoundServer(Desktop& desk)
        : session(desk.session),
          socket(desk.path("pulse/native")),
          server("PULSE_SERVER", "unix:" + socket)
    {
        const std::string runtime = desk.path("pulse");
        std::filesystem::create_directories(runtime);
        chmod(runtime.c_str(), 0700);
        const std::map<std::string, std::string> env = {
            {"PULSE_RUNTIME_PATH", runtime}, {"PULSE_STATE_PATH", runtime},
            {"XDG_RUNTIME_DIR", runtime}, {"HOME", desk.session.tempDir()}};
        desk.session.spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                            "--use-pid-file=no", "--disable-shm", "-L", "module-null-sink",
                            "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + socket},
                           env);
        XSession::waitFor([&] { return pactl({"info"}).find("Default Sink") != std::string::npos; });
    }

    std::string pactl(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv = {"pactl", "--server=unix:" + socket};
        argv.insert(argv.end(), args.begin(), args.end());
        return session.run(argv);
    }
};

TEST(X11Volume, SettingTheVolumeSetsBothChannelsOfTheDefaultSink)
{
    Desktop desk;
    SoundServer pulse(desk);
    struct Row {
        const char* name;
        uint32_t volume;
        const char* left;
        const char* right;
    };
    const Row rows[] = {
        {"full left, silent right", 0x0000FFFF, "front-left: 65536", "front-right: 0 "},
        {"half and quarter", 0x40008000, "front-left: 32769", "front-right: 16384"},
        {"silence", 0, "front-left: 0 ", "front-right: 0 "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        desk.platform->waveOutSetVolume(row.volume);
        const std::string shown = pulse.pactl({"get-sink-volume", "@DEFAULT_SINK@"});
        EXPECT_NE(shown.find(row.left), std::string::npos) << shown;
        EXPECT_NE(shown.find(row.right), std::string::npos) << shown;
    }
}

TEST(X11Volume, ReadingTheVolumeScalesEachChannel)
{
    Desktop desk;
    SoundServer pulse(desk);
    pulse.pactl({"set-sink-volume", "@DEFAULT_SINK@", "50%", "25%"});
    uint32_t volume = 0;
    ASSERT_TRUE(desk.platform->waveOutGetVolume(volume));
    EXPECT_EQ(volume, 0x40008000u);

    pulse.pactl({"set-sink-volume", "@DEFAULT_SINK@", "150%"});  // above full reads as full
    ASSERT_TRUE(desk.platform->waveOutGetVolume(volume));
    EXPECT_EQ(volume, 0xFFFFFFFFu);
}

TEST(X11Volume, NoSoundServerIsNoError)
{
    Desktop desk;
    const ScopedEnv server("PULSE_SERVER", "unix:" + desk.path("no-such-socket"));
    uint32_t volume = 0x12345678;
    EXPECT_FALSE(desk.platform->waveOutGetVolume(volume));
    EXPECT_EQ(volume, 0x12345678u);
    desk.platform->waveOutSetVolume(0xFFFFFFFF);
}

TEST(X11CdDoor, AMissingDriveGivesTheSystemsErrorText)
{
    if (std::filesystem::exists("/dev/cdrom"))
        GTEST_SKIP() << "this machine has a CD drive";
    Desktop desk;
    EXPECT_EQ(desk.platform->CdDoorCommand(CdDoor::Open), std::strerror(ENOENT));
    EXPECT_EQ(desk.platform->CdDoorCommand(CdDoor::Close), std::strerror(ENOENT));
}

TEST(X11Shutdown, ShutdownAndRestartAskLogindInteractively)
{
    Desktop desk;
    const std::string socket = desk.path("system_bus_socket");
    const std::string address = "unix:path=" + socket;
    desk.session.spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile",
                        "--address=" + address});
    ASSERT_TRUE(XSession::waitFor([&] { return std::filesystem::exists(socket); }));
    // The machine's own system bus is never touched: everything points at the private one.
    const ScopedEnv systemBus("DBUS_SYSTEM_BUS_ADDRESS", address);
    const std::string log = desk.path("logind.log");
    desk.session.spawn({"/usr/bin/python3", "-m", "dbusmock", "--system", "--template", "logind",
                        "-l", log},
                       {{"DBUS_SYSTEM_BUS_ADDRESS", address}});
    ASSERT_TRUE(XSession::waitFor([&] {
        return desk.session
                   .run({"dbus-send", "--bus=" + address, "--print-reply",
                         "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                         "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.login1"})
                   .find("boolean true") != std::string::npos;
    }));

    EXPECT_TRUE(desk.platform->ExitWindowsEx(EWX_SHUTDOWN));
    EXPECT_TRUE(desk.platform->ExitWindowsEx(EWX_REBOOT));

    EXPECT_TRUE(XSession::waitFor([&] {
        const std::string calls = XSession::readFile(log);
        return calls.find("PowerOff True") != std::string::npos &&
               calls.find("Reboot True") != std::string::npos &&
               calls.find("PowerOff True") < calls.find("Reboot True");
    })) << XSession::readFile(log);
}

TEST(X11Shutdown, NoLogindMeansRefused)
{
    Desktop desk;
    const ScopedEnv systemBus("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + desk.path("no-bus"));
    EXPECT_FALSE(desk.platform->ExitWindowsEx(EWX_SHUTDOWN));
}

// The button events xev logged, in order: "press 1", "release 3", ...
std::vector<std::string> buttonEvents(const std::string& log)
{
    std::vector<std::string> events;
    size_t at = 0;
    while ((at = log.find("Button", at)) != std::string::npos) {
        const bool press = log.compare(at, 11, "ButtonPress") == 0;
        const bool release = log.compare(at, 13, "ButtonRelease") == 0;
        const size_t button = log.find(", button ", at);
        if ((press || release) && button != std::string::npos)
            events.push_back((press ? "press " : "release ") + log.substr(button + 9, 1));
        at = (press || release) && button != std::string::npos ? button + 9 : at + 6;
    }
    return events;
}

TEST(X11Mouse, ButtonEventsActAtThePointer)
{
    Desktop desk;
    const std::string log = desk.path("xev.txt");
    desk.session.startXev(log);
    const Geometry g = *desk.session.geometry(*desk.session.findWindow("xev-target"));
    desk.session.movePointer(g.x + g.width / 2, g.y + g.height / 2);

    desk.platform->mouse_event(MOUSEEVENTF_LEFTDOWN);
    desk.platform->mouse_event(MOUSEEVENTF_LEFTUP);
    desk.platform->mouse_event(MOUSEEVENTF_RIGHTDOWN);
    desk.platform->mouse_event(MOUSEEVENTF_RIGHTUP);

    const std::vector<std::string> want = {"press 1", "release 1", "press 3", "release 3"};
    XSession::waitFor([&] { return buttonEvents(XSession::readFile(log)) == want; });
    EXPECT_EQ(buttonEvents(XSession::readFile(log)), want);
    EXPECT_TRUE(XSession::waitFor([&] { return !desk.session.buttonsDown(); }));
}

TEST(X11Mouse, AHeldButtonIsReleasedByReleaseAllHeld)
{
    Desktop desk;
    desk.platform->mouse_event(MOUSEEVENTF_LEFTDOWN);
    EXPECT_TRUE(XSession::waitFor([&] { return desk.session.buttonsDown(); }));
    desk.platform->ReleaseAllHeld();
    EXPECT_TRUE(XSession::waitFor([&] { return !desk.session.buttonsDown(); }));
}

}  // namespace
}  // namespace dwell::test
