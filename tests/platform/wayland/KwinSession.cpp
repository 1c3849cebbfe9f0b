#include "KwinSession.h"

#include "SessionUser.h"
#include "support/Spawn.h"
#include "support/Wait.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dwell::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kSocket = "wayland-kwin";
constexpr const char* kKwin = "/usr/bin/kwin_wayland";
constexpr const char* kQtWaylandPlugin =
    "/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so";

}  // namespace

std::string KwinSession::missingPackages()
{
    return packagesMissingFor({{kKwin, "kwin-wayland"},
                               {"dbus-daemon", "dbus"},
                               {"setpriv", "util-linux"},
                               {kQtWaylandPlugin, "qt6-wayland"}});
}

KwinSession::KwinSession(const std::vector<std::string>& trustedPrograms)
{
    m_dropPrivileges = ::geteuid() == 0;
    m_dir = makeSessionFolder("dwell-kwin");
    for (const char* sub : {"run", "bin", "share/applications", "cache", "config"})
        fs::create_directories(m_dir + "/" + sub);
    ::chmod((m_dir + "/run").c_str(), 0700);
    // kwin_wayland carries a file capability (to raise its own limits) that an unprivileged
    // container may not grant: its exec fails there. A copy has none. KWin finds its
    // platform plugin by its own name, so the copy keeps the name.
    fs::copy_file(kKwin, m_dir + "/bin/kwin_wayland");
    for (const std::string& program : trustedPrograms) {
        const std::string name = fs::path(program).filename();
        fs::copy_file(program, installed(name));
        std::ofstream(m_dir + "/share/applications/org.dwellpad.test." + name + ".desktop")
            << "[Desktop Entry]\nType=Application\nName=" << name << "\nExec=" << installed(name)
            << "\nNoDisplay=true\nX-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n";
    }
    if (m_dropPrivileges)
        giveToSessionUser(m_dir);
    const std::string bus = m_dir + "/bus";
    m_bus = spawnGroup(asUser({"dbus-daemon", "--session", "--nofork", "--nopidfile",
                               "--address=unix:path=" + bus},
                              {}),
                       {});
    const int log = ::open((m_dir + "/kwin.log").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    try {
        waitUntil("the session bus", [&] { return fs::exists(bus); });
        m_kwin = spawnGroup(
            asUser({m_dir + "/bin/kwin_wayland", "--virtual", "--width", "1280", "--height", "800",
                    "--no-lockscreen", "--no-global-shortcuts", "--no-kactivities", "--socket",
                    kSocket},
                   {{"KWIN_COMPOSE", "Q"}, {"QT_QPA_PLATFORM", "wayland-org.kde.kwin.qpa"}}),
            {}, log);
        ::close(log);
        waitUntil("KWin's socket", [&] { return fs::exists(m_dir + "/run/" + kSocket); });
    } catch (...) {
        stopGroups({m_bus, m_kwin});
        throw;
    }
}

KwinSession::~KwinSession()
{
    stopGroups(m_children);
    stopGroups({m_bus, m_kwin});
    std::error_code ignored;
    fs::remove_all(m_dir, ignored);
}

std::vector<std::string> KwinSession::asUser(const std::vector<std::string>& argv,
                                             const std::map<std::string, std::string>& env) const
{
    const std::map<std::string, std::string> own = {
        {"XDG_CONFIG_HOME", m_dir + "/config"},
        {"XDG_CACHE_HOME", m_dir + "/cache"},
        // KWin looks for the desktop entries of trusted programs here first.
        {"XDG_DATA_DIRS", m_dir + "/share:/usr/share"},
        {"WAYLAND_DISPLAY", kSocket},
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_dir + "/bus"},
    };
    return asSessionUser(m_dropPrivileges, sessionEnvironment(m_dir, m_dir + "/run", own, env),
                         argv);
}

std::string KwinSession::copyIn(const std::string& program)
{
    const std::string copy = installed(fs::path(program).filename());
    fs::copy_file(program, copy);
    if (m_dropPrivileges && ::chown(copy.c_str(), kSessionUid, kSessionGid) != 0)
        throw std::runtime_error("cannot give " + copy + " to nobody");
    return copy;
}

pid_t KwinSession::spawn(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& env, int stdoutFd)
{
    const pid_t pid = spawnGroup(asUser(argv, env), {}, stdoutFd);
    m_children.push_back(pid);
    return pid;
}

int KwinSession::run(const std::vector<std::string>& argv)
{
    const pid_t pid = spawnGroup(asUser(argv, {}), {});
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void KwinSession::kill(pid_t pid)
{
    // setpriv and env exec the program: the spawned PID is the program itself.
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    std::erase(m_children, pid);
}

}  // namespace dwell::test
