#include "Sandbox.h"

#include "support/Spawn.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace dwell::test {
namespace {

using namespace std::chrono_literals;

// Whether the group's leader ended within timeout (it is reaped then).
bool reapedWithin(pid_t pid, std::chrono::milliseconds timeout)
{
    return waitFor(
        [pid] {
            int status;
            const pid_t r = waitpid(pid, &status, WNOHANG);
            return r == pid || (r < 0 && errno != EINTR);
        },
        timeout);
}

void stopGroup(pid_t pid)
{
    kill(-pid, SIGTERM);
    if (reapedWithin(pid, 2s))
        return;
    // The leader is not reaped yet, so its pid still names this group and no other.
    kill(-pid, SIGKILL);
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
}

}  // namespace

bool waitFor(const std::function<bool()>& pred, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (pred())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(20ms);
    }
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

Sandbox::Sandbox()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "dwell-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("Sandbox: cannot create a temporary folder");
    m_dir = pattern;
}

Sandbox::~Sandbox()
{
    for (auto it = m_groups.rbegin(); it != m_groups.rend(); ++it)
        stopGroup(*it);
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
}

pid_t Sandbox::spawn(const std::vector<std::string>& argv,
                     const std::map<std::string, std::string>& env)
{
    const pid_t pid = spawnGroup(argv, env);
    m_groups.push_back(pid);
    return pid;
}

std::string Sandbox::run(const std::vector<std::string>& argv)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("Sandbox: pipe failed");
    pid_t pid;
    try {
        pid = spawnGroup(argv, {}, fds[1]);
    } catch (...) {
        close(fds[0]);
        close(fds[1]);
        throw;
    }
    close(fds[1]);
    std::string out;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n > 0)
            out.append(buf, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(fds[0]);
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return out;
}

PrivateSoundServer::PrivateSoundServer(Sandbox& sandbox)
    : m_sandbox(sandbox),
      m_socket(sandbox.path("pulse/native")),
      m_server("PULSE_SERVER", "unix:" + m_socket)
{
    const std::string runtime = sandbox.path("pulse");
    std::filesystem::create_directories(runtime);
    chmod(runtime.c_str(), 0700);
    sandbox.spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                   "--disable-shm", "-L", "module-null-sink", "-L",
                   "module-native-protocol-unix auth-anonymous=1 socket=" + m_socket},
                  // clang-format off
                  {{"PULSE_RUNTIME_PATH", runtime},
                   {"PULSE_STATE_PATH", runtime},
                   {"XDG_RUNTIME_DIR", runtime},
                   // clang-format on
                   {"HOME", sandbox.dir()}});
    if (!waitFor([&] { return pactl({"info"}).find("Default Sink") != std::string::npos; }))
        throw std::runtime_error("the private pulseaudio offered no default sink within 10 s");
}

std::string PrivateSoundServer::pactl(const std::vector<std::string>& args)
{
    std::vector<std::string> argv = {"pactl", "--server=unix:" + m_socket};
    argv.insert(argv.end(), args.begin(), args.end());
    return m_sandbox.run(argv);
}

PrivateLogind::PrivateLogind(Sandbox& sandbox)
    : m_address("unix:path=" + sandbox.path("system_bus_socket")),
      m_log(sandbox.path("logind.log")),
      m_systemBus("DBUS_SYSTEM_BUS_ADDRESS", m_address)
{
    const std::string socket = sandbox.path("system_bus_socket");
    sandbox.spawn(
        {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + m_address});
    if (!waitFor([&] { return std::filesystem::exists(socket); }))
        throw std::runtime_error("the private dbus-daemon made no socket within 10 s");
    // The system's own python, which has python3-dbusmock, whatever python PATH finds first.
    sandbox.spawn(
        {"/usr/bin/python3", "-m", "dbusmock", "--system", "--template", "logind", "-l", m_log},
        {{"DBUS_SYSTEM_BUS_ADDRESS", m_address}});
    const bool onBus = waitFor([&] {
        return sandbox
                   .run({"dbus-send", "--bus=" + m_address, "--print-reply",
                         "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                         "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.login1"})
                   .find("boolean true")
               != std::string::npos;
    });
    if (!onBus)
        throw std::runtime_error("the logind mock was not on the private bus within 10 s");
}

}  // namespace dwell::test
