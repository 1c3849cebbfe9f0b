#include "Sandbox.h"

#include "support/ProcessGroup.h"
#include "support/Spawn.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <stdexcept>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dwell::test {

Sandbox::Sandbox()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "dwell-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("Sandbox: cannot create a temporary folder");
    m_dir = pattern;
}

Sandbox::~Sandbox()
{
    stopGroups(m_groups);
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
    return runToEnd(argv).output;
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
    waitUntil("the private pulseaudio to offer a default sink",
              [&] { return pactl({"info"}).find("Default Sink") != std::string::npos; });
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
    waitUntil("the private dbus-daemon's socket", [&] { return std::filesystem::exists(socket); });
    // The system's own python, which has python3-dbusmock, whatever python PATH finds first.
    sandbox.spawn(
        {"/usr/bin/python3", "-m", "dbusmock", "--system", "--template", "logind", "-l", m_log},
        {{"DBUS_SYSTEM_BUS_ADDRESS", m_address}});
    waitUntil("the logind mock on the private bus", [&] {
        return sandbox
                   .run({"dbus-send", "--bus=" + m_address, "--print-reply",
                         "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                         "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.login1"})
                   .find("boolean true")
               != std::string::npos;
    });
}

HungServer::HungServer(std::string socketPath, Speaks speaks)
    : m_path(std::move(socketPath)), m_speaks(speaks)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (m_path.size() >= sizeof address.sun_path)
        throw std::runtime_error("HungServer: the socket path is too long: " + m_path);
    std::memcpy(address.sun_path, m_path.c_str(), m_path.size() + 1);
    m_listen = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listen < 0 || bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || listen(m_listen, 64) != 0 || pipe2(m_stop, O_CLOEXEC) != 0)
        throw std::runtime_error("HungServer: cannot listen on " + m_path + ": "
                                 + std::strerror(errno));
    m_thread = std::thread([this] { serve(); });
}

HungServer::~HungServer()
{
    const char byte = 1;
    [[maybe_unused]] ssize_t n = write(m_stop[1], &byte, 1);
    m_thread.join();
    close(m_stop[0]);
    close(m_stop[1]);
    close(m_listen);
    unlink(m_path.c_str());
}

int HungServer::connections() const
{
    const std::lock_guard lock(m_mutex);
    return m_connections;
}

int HungServer::authenticated() const
{
    const std::lock_guard lock(m_mutex);
    return m_authenticated;
}

namespace {

// The line protocol of D-Bus authentication (after a leading NUL byte): EXTERNAL is
// accepted, with its credentials in the AUTH line (libdbus) or after a DATA exchange
// (sd-bus), passing descriptors is agreed to, and after BEGIN nothing is answered again.
void answerAuthentication(HungServer::Peer& p, std::string_view received)
{
    p.unread.append(received);
    for (size_t end; p.talking && (end = p.unread.find("\r\n")) != std::string::npos;) {
        std::string line = p.unread.substr(0, end);
        p.unread.erase(0, end + 2);
        line.erase(0, line.find_first_not_of('\0'));
        std::string reply;
        const std::string ok = "OK 0123456789abcdef0123456789abcdef\r\n";
        if (line == "AUTH EXTERNAL")
            reply = "DATA\r\n";
        else if (line.starts_with("AUTH EXTERNAL ") || line.starts_with("DATA"))
            reply = ok;
        else if (line.starts_with("AUTH"))
            reply = "REJECTED EXTERNAL\r\n";
        else if (line.starts_with("NEGOTIATE_UNIX_FD"))
            reply = "AGREE_UNIX_FD\r\n";
        else if (line.starts_with("BEGIN"))
            p.talking = false;
        else
            reply = "ERROR\r\n";
        if (!reply.empty() && write(p.fd, reply.data(), reply.size()) < 0)
            p.talking = false;
    }
}

}  // namespace

void HungServer::serve()
{
    std::vector<Peer> peers;
    for (;;) {
        std::vector<pollfd> fds = {{m_stop[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
        for (const Peer& p : peers)
            fds.push_back({p.fd, static_cast<short>(p.talking ? POLLIN : 0), 0});
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
            break;
        if (fds[0].revents)
            break;
        if (fds[1].revents & POLLIN) {
            const int fd = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                peers.push_back({fd, {}, m_speaks == Speaks::DBusAuthentication});
                const std::lock_guard lock(m_mutex);
                ++m_connections;
            }
        }
        std::vector<Peer> open;
        for (size_t i = 0; i < peers.size(); ++i) {
            Peer& p = peers[i];
            const short events = i + 2 < fds.size() ? fds[i + 2].revents : 0;
            // Only a client that hangs up ends its connection; the server never does.
            if ((events & (POLLHUP | POLLERR)) && !(events & POLLIN)) {
                close(p.fd);
                continue;
            }
            open.push_back(p);
            Peer& kept = open.back();
            if (!kept.talking || !(events & POLLIN))
                continue;
            char buffer[512];
            const ssize_t n = read(kept.fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(kept.fd);
                open.pop_back();
                continue;
            }
            answerAuthentication(kept, std::string_view(buffer, static_cast<size_t>(n)));
            if (!kept.talking) {
                const std::lock_guard lock(m_mutex);
                ++m_authenticated;
            }
        }
        peers = std::move(open);
    }
    for (const Peer& p : peers)
        close(p.fd);
}

void PrintTo(HungServer::Speaks speaks, std::ostream* os)
{
    *os << (speaks == HungServer::Speaks::Nothing ? "Nothing" : "DBusAuthentication");
}

}  // namespace dwell::test
