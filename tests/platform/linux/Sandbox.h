#pragma once
// What the tests of the Linux services need in place of a desktop: a temporary folder, the
// helper programs a test starts, and private servers for the services to talk to. No display
// and no X here.

#include "ScopedEnv.h"

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace dwell::test {

// Polls pred every 20 ms until it holds or the timeout runs out.
bool waitFor(const std::function<bool()>& pred,
             std::chrono::milliseconds timeout = std::chrono::seconds(10));
// Reads a whole file; empty when it is missing.
std::string readFile(const std::string& path);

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
    // Runs argv to its end; returns its standard output.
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

}  // namespace dwell::test
