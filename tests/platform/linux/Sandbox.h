#pragma once
// What the tests of the Linux services need in place of a desktop: a temporary folder, the
// helper programs a test starts, and private servers for the services to talk to. No display
// and no X here.

#include "ScopedEnv.h"

#include "support/Files.h"
#include "support/Wait.h"

#include <map>
#include <mutex>
#include <ostream>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace dwell::test {

// A fresh temporary folder and the programs started in it for one test. Each program leads
// a process group of its own; at the end every group is stopped (SIGTERM, then SIGKILL after
// 2 s), its leader reaped, and the folder removed.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const std::string& dir() const { return m_dir; }
    std::string path(const std::string& name) const { return m_dir + "/" + name; }

    // Starts argv (searched in PATH) with env added to this process's environment; it is
    // stopped at the end. Throws std::runtime_error when it cannot be started.
    pid_t spawn(const std::vector<std::string>& argv,
                const std::map<std::string, std::string>& env = {});
    // Runs argv to its end (within kRunLimit, support/Spawn.h); returns its standard output.
    std::string run(const std::vector<std::string>& argv);

private:
    std::string m_dir;
    std::vector<pid_t> m_groups;
};

// A PulseAudio daemon of the test's own with one null sink as its default sink, in the
// sandbox's folder. PULSE_SERVER points at it while this object lives. Throws when the
// daemon offers no default sink within the wait.
class PrivateSoundServer {
public:
    explicit PrivateSoundServer(Sandbox& sandbox);
    // Runs pactl against this server; returns what it printed.
    std::string pactl(const std::vector<std::string>& args);

private:
    Sandbox& m_sandbox;
    std::string m_socket;
    ScopedEnv m_server;
};

// A private D-Bus daemon standing in for the system bus, with python-dbusmock's logind on it.
// DBUS_SYSTEM_BUS_ADDRESS points at it while this object lives, so the machine's own system
// bus is never touched. Throws when logind is not on the bus within the wait.
class PrivateLogind {
public:
    explicit PrivateLogind(Sandbox& sandbox);
    // The mock's log of the calls it received, one line each ("... PowerOff True").
    std::string calls() const { return readFile(m_log); }

private:
    std::string m_address;
    std::string m_log;
    ScopedEnv m_systemBus;
};

// A server that hangs: a Unix socket that accepts every connection and then never answers,
// as a bus or sound server does when it is stuck. With Speaks::DBusAuthentication it first
// goes through D-Bus authentication, as a bus daemon that hangs after it does; what comes
// after (Hello, every call) is never answered. Runs on a thread of the test's own process,
// so the programs under test reach it too; the socket goes when the object does.
class HungServer {
public:
    enum class Speaks { Nothing, DBusAuthentication };

    HungServer(std::string socketPath, Speaks speaks = Speaks::Nothing);
    ~HungServer();
    HungServer(const HungServer&) = delete;
    HungServer& operator=(const HungServer&) = delete;

    const std::string& path() const { return m_path; }
    // The address of a D-Bus bus here ("unix:path=...").
    std::string busAddress() const { return "unix:path=" + m_path; }
    // How many connections it has taken so far, and how many of them went through
    // authentication to the end (BEGIN).
    int connections() const;
    int authenticated() const;

    struct Peer {
        int fd;
        std::string unread;  // authentication lines not complete yet
        bool talking;        // still in authentication
    };

private:
    void serve();

    std::string m_path;
    Speaks m_speaks;
    int m_listen = -1;
    int m_stop[2] = {-1, -1};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    int m_connections = 0;
    int m_authenticated = 0;
};

// For the names of parameterised tests: "Nothing", "DBusAuthentication".
void PrintTo(HungServer::Speaks speaks, std::ostream* os);

// Both ways a bus hangs, for a suite that runs on each (::testing::ValuesIn), and the names
// of its rows (HungBusName()): "ASocketThatNeverAnswers", "ABusThatHangsAfterAuthentication".
inline constexpr HungServer::Speaks kHungBuses[] = {HungServer::Speaks::Nothing,
                                                    HungServer::Speaks::DBusAuthentication};
struct HungBusName {
    template <class ParamInfo>
    std::string operator()(const ParamInfo& info) const
    {
        return info.param == HungServer::Speaks::Nothing ? "ASocketThatNeverAnswers"
                                                         : "ABusThatHangsAfterAuthentication";
    }
};

}  // namespace dwell::test
