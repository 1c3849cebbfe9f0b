#include "MutterSession.h"

#include "support/Files.h"
#include "support/GnomeShell.h"
#include "support/ProcessGroup.h"
#include "support/Spawn.h"
#include "support/Wait.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <regex>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace dwell::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSocket = "wayland-mutter";
constexpr int kScreenWidth = 1280, kScreenHeight = 800;
constexpr int kLeftButton = 272;
// A hand holds a button down for a moment. Measured on Mutter 43.8 headless: a press and a
// release sent together onto an X11 panel that Mutter then offers the focus (WM_TAKE_FOCUS)
// reached the panel as nothing at all, about once in 30 clicks; held this long, 0 in 80.
constexpr std::chrono::milliseconds kClickHold{100};
// The hand answers each command as soon as Mutter has taken it.
constexpr int kHandAnswerMs = 5000;

// One line from the hand; empty when it said nothing in time or is gone.
std::string readLine(int fd)
{
    std::string line;
    for (char c;;) {
        pollfd in{fd, POLLIN, 0};
        if (::poll(&in, 1, kHandAnswerMs) <= 0 || ::read(fd, &c, 1) != 1 || c == '\n')
            return line;
        line += c;
    }
}

}  // namespace

std::string MutterSession::missingPackages()
{
    return packagesMissingFor({{"mutter", "mutter"},
                               {"dbus-daemon", "dbus"},
                               {"gdbus", "libglib2.0-bin"},
                               {"Xwayland", "xwayland"},
                               {"foot", "foot"},
                               {"xwininfo", "x11-utils"},
                               {"xdotool", "xdotool"},
                               {"setpriv", "util-linux"},
                               // The system layout of a desktop that types Thai comes from a
                               // locale1 mock.
                               {"/usr/lib/python3/dist-packages/dbusmock", "python3-dbusmock"}});
}

MutterSession::MutterSession(const std::string& desktopLayouts)
    : MutterSession([&](MutterSession& session) {
          if (!desktopLayouts.empty())
              session.startSystemLayouts(desktopLayouts);
          session.start("mutter");
      })
{
}

MutterSession::MutterSession(const GnomeShell& shell)
    : MutterSession([&](MutterSession& session) { session.startShell(shell); })
{
}

MutterSession::MutterSession(const std::function<void(MutterSession&)>& startDesktop)
{
    m_dropPrivileges = ::geteuid() == 0;
    m_dir = makeSessionFolder("dwell-mutter");
    ::mkdir((m_dir + "/run").c_str(), 0700);
    if (m_dropPrivileges)
        giveToSessionUser(m_dir);
    try {
        startBus();
        startDesktop(*this);
    } catch (...) {
        stopAll();
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
        throw;
    }
}

void MutterSession::startShell(const GnomeShell& shell)
{
    setInputSources(shell.inputSources.empty() ? "us" : shell.inputSources);
    // The shell's banners would slide over the panels while the test rests on them, and
    // the hand, which starts each move from the top-left corner, would open the overview
    // through the hot corner there.
    run({"gsettings", "set", "org.gnome.desktop.notifications", "show-banners", "false"});
    run({"gsettings", "set", "org.gnome.desktop.interface", "enable-hot-corners", "false"});
    m_systemEnv = startSystemBus();
    m_logind = spawnGroup(
        asUser({"/usr/bin/python3", "-m", "dbusmock", "--system", "--template", "logind"},
               m_systemEnv),
        {});
    waitUntil("the logind mock on the private system bus", [&] {
        return runToEnd(asUser({"gdbus", "call", "--system", "--dest", "org.freedesktop.DBus",
                                "--object-path", "/org/freedesktop/DBus", "--method",
                                "org.freedesktop.DBus.NameHasOwner", "org.freedesktop.login1"},
                               m_systemEnv))
                   .output.find("true")
               != std::string::npos;
    });
    m_systemEnv["XDG_CURRENT_DESKTOP"] = "GNOME";
    start("gnome-shell");
    leaveGnomeShellOverview([this](const std::vector<std::string>& argv) { return run(argv); });
}

std::string MutterSession::missingShellPackages()
{
    std::string missing;
    for (const auto& [program, package] : std::vector<std::pair<std::string, std::string>>{
             {"gnome-shell", "gnome-shell"}, {"ibus-daemon", "ibus"}, {"gsettings", "libglib2.0-bin"}})
        if (!onPath(program))
            missing += (missing.empty() ? "" : ", ") + package;
    return missing;
}

std::string MutterSession::inputSources()
{
    return run({"gsettings", "get", "org.gnome.desktop.input-sources", "sources"});
}

void MutterSession::startBus()
{
    const std::string bus = m_dir + "/bus";
    m_bus = spawnGroup(
        asUser({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + bus},
               {}),
        {});
    waitUntil("the session bus", [&] { return fs::exists(bus); });
}

void MutterSession::start(const std::string& compositor)
{
    const int logFd = ::open((m_dir + "/mutter.log").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    // Mutter writes its messages on standard error: the log file takes both.
    std::vector<std::string> command =
        asUser({"sh", "-c", "exec \"$0\" \"$@\" 2>&1", compositor, "--headless", "--wayland",
                "--virtual-monitor",
                std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight),
                "--wayland-display", kSocket, "--sm-disable"},
               m_systemEnv);
    // The compositor has no displays yet: take them out of its environment.
    std::erase_if(command, [](const std::string& a) {
        return a.starts_with("WAYLAND_DISPLAY=") || a.starts_with("DISPLAY=")
               || a.starts_with("XAUTHORITY=");
    });
    m_mutter = spawnGroup(command, {}, logFd);
    ::close(logFd);
    // Mutter names the display of its XWayland in its log and writes its cookie into
    // the runtime folder; X clients need both.
    static const std::regex display(R"(Using public X11 display (:[0-9]+))");
    waitUntil(
        "Mutter's socket, XWayland's display and its cookie",
        [&] {
            std::smatch m;
            const std::string text = log();
            if (std::regex_search(text, m, display))
                m_xDisplay = m[1];
            for (const auto& entry : fs::directory_iterator(m_dir + "/run"))
                if (entry.path().filename().string().starts_with(".mutter-Xwaylandauth."))
                    m_xAuthority = entry.path();
            return fs::exists(m_dir + "/run/" + kSocket) && !m_xDisplay.empty()
                   && !m_xAuthority.empty();
        },
        std::chrono::seconds(30));
    // The hand answers "ready" once its remote-desktop session has started, which also
    // says that Mutter's remote desktop is on the bus.
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        throw std::runtime_error("socketpair failed");
    m_handSocket = ends[0];
    const char* bin = std::getenv("DWELL_BIN_DIR");
    if (!bin)
        throw std::runtime_error("DWELL_BIN_DIR is not set");
    waitUntil("Mutter's remote desktop for the test's hand", [&] {
        m_hand = spawnGroup(asUser({std::string(bin) + "/mutter-hand", std::to_string(ends[1])}, {}),
                            {}, -1, ends[1]);
        if (readLine(m_handSocket) == "ready")
            return true;
        ::waitpid(m_hand, nullptr, 0);
        m_hand = -1;
        return false;
    });
    ::close(ends[1]);
}

void MutterSession::stopAll()
{
    stopGroups(m_children);
    m_children.clear();
    if (m_handSocket >= 0)
        ::close(m_handSocket);
    m_handSocket = -1;
    stopGroups({m_bus, m_systemBus, m_locale, m_logind, m_mutter, m_hand});
    m_bus = m_systemBus = m_locale = m_logind = m_mutter = m_hand = -1;
    // The GNOME shell starts IBus in a group of its own: whatever still runs in the session's
    // runtime folder is ended.
    for (const pid_t stray : processesWithEnvironment("XDG_RUNTIME_DIR=" + m_dir + "/run"))
        ::kill(stray, SIGKILL);
}

void MutterSession::setInputSources(const std::string& layouts)
{
    run({"gsettings", "set", "org.gnome.desktop.input-sources", "sources",
         gnomeInputSources(layouts)});
    if (inputSources().find(layouts.substr(0, layouts.find(','))) == std::string::npos)
        throw std::runtime_error("cannot set the input sources " + layouts);
}

std::map<std::string, std::string> MutterSession::startSystemBus()
{
    // Never the machine's own system bus.
    const std::string systemBus = m_dir + "/system-bus";
    m_systemBus = spawnGroup(asUser({"dbus-daemon", "--session", "--nofork", "--nopidfile",
                                     "--address=unix:path=" + systemBus},
                                    {}),
                             {});
    waitUntil("the private system bus", [&] { return fs::exists(systemBus); });
    return {{"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + systemBus}};
}

void MutterSession::startSystemLayouts(const std::string& layouts)
{
    setInputSources(layouts);
    // Mutter without the shell types with the system layout: a private system bus carries a
    // locale1 that names the same layouts.
    const std::map<std::string, std::string> onIt = startSystemBus();
    m_locale = spawnGroup(
        asUser({"/usr/bin/python3", "-m", "dbusmock", "--system", "org.freedesktop.locale1",
                "/org/freedesktop/locale1", "org.freedesktop.locale1"},
               onIt),
        {});
    waitUntil("locale1 on the private system bus to name the layouts", [&] {
        runToEnd(asUser({"gdbus", "call", "--system", "--dest", "org.freedesktop.locale1",
                         "--object-path", "/org/freedesktop/locale1", "--method",
                         "org.freedesktop.DBus.Mock.AddProperty", "org.freedesktop.locale1",
                         "X11Layout", "<'" + layouts + "'>"},
                        onIt));
        return runToEnd(asUser({"gdbus", "call", "--system", "--dest", "org.freedesktop.locale1",
                                "--object-path", "/org/freedesktop/locale1", "--method",
                                "org.freedesktop.DBus.Properties.Get", "org.freedesktop.locale1",
                                "X11Layout"},
                               onIt))
                   .output.find(layouts)
               != std::string::npos;
    });
    m_systemEnv = onIt;
}

MutterSession::~MutterSession()
{
    stopAll();
    std::error_code ignored;
    fs::remove_all(m_dir, ignored);
}

std::string MutterSession::log() const
{
    return readFile(m_dir + "/mutter.log");
}

std::vector<std::string> MutterSession::asUser(const std::vector<std::string>& argv,
                                               const std::map<std::string, std::string>& env) const
{
    const std::map<std::string, std::string> own = {
        {"WAYLAND_DISPLAY", kSocket},
        {"DISPLAY", m_xDisplay},
        {"XAUTHORITY", m_xAuthority},
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_dir + "/bus"},
    };
    return asSessionUser(m_dropPrivileges, sessionEnvironment(m_dir, m_dir + "/run", own, env),
                         argv);
}

pid_t MutterSession::spawn(const std::vector<std::string>& argv,
                           const std::map<std::string, std::string>& env)
{
    const pid_t pid = spawnGroup(asUser(argv, env), {});
    m_children.push_back(pid);
    return pid;
}

std::string MutterSession::run(const std::vector<std::string>& argv)
{
    return runToEnd(asUser(argv, {})).output;
}

void MutterSession::kill(pid_t pid)
{
    killGroup(pid);
    std::erase(m_children, pid);
}

long MutterSession::idleMs()
{
    // gdbus answers "(uint64 1234,)".
    const std::string out =
        run({"gdbus", "call", "--session", "--dest", "org.gnome.Mutter.IdleMonitor",
             "--object-path", "/org/gnome/Mutter/IdleMonitor/Core", "--method",
             "org.gnome.Mutter.IdleMonitor.GetIdletime"});
    const size_t at = out.find("uint64 ");
    if (at == std::string::npos)
        throw std::runtime_error("Mutter's idle monitor did not answer: " + out);
    return std::atol(out.c_str() + at + 7);
}

void MutterSession::tellHand(const std::string& command)
{
    const std::string line = command + "\n";
    if (::write(m_handSocket, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        throw std::runtime_error("the test's hand is gone");
    const std::string said = readLine(m_handSocket);
    if (said != "ok")
        throw std::runtime_error("the test's hand: " + command + ": " + said);
}

void MutterSession::movePointer(int x, int y)
{
    tellHand("move " + std::to_string(-2 * kScreenWidth) + " "
             + std::to_string(-2 * kScreenHeight));
    tellHand("move " + std::to_string(x) + " " + std::to_string(y));
}

void MutterSession::pointAtXWindow(int x, int y)
{
    pointXWaylandAt([this](const std::vector<std::string>& argv) { return run(argv); },
                    [this](int toX, int toY) { movePointer(toX, toY); }, x, y);
}

void MutterSession::press(int button)
{
    tellHand("press " + std::to_string(button));
}

void MutterSession::release(int button)
{
    tellHand("release " + std::to_string(button));
}

void MutterSession::tapKey(int evdev)
{
    tellHand("tap " + std::to_string(evdev));
}

void MutterSession::clickXWindow(int x, int y)
{
    pointAtXWindow(x, y);
    press(kLeftButton);
    std::this_thread::sleep_for(kClickHold);
    release(kLeftButton);
}

ScreenRect MutterSession::waitForXWindow(const std::string& name, std::chrono::milliseconds timeout)
{
    const SessionRun asUser = [this](const std::vector<std::string>& argv) { return run(argv); };
    // Mutter says it manages the window once it has set its state.
    return waitForXWaylandWindow(asUser, name, timeout, [&] {
        return asUser({"xprop", "-name", name, "WM_STATE"}).find("Normal") != std::string::npos;
    });
}

}  // namespace dwell::test
