#pragma once
// A private headless KWin for end-to-end tests: KWin's virtual backend with a session bus
// and a runtime folder of its own, run by an unprivileged user ("nobody" when the test runs
// as root). KWin offers its fake input only to an installed program that a desktop entry
// names, so the programs to be trusted are copied into the session's bin folder and named
// in desktop entries under its private XDG_DATA_DIRS before KWin starts. Everything started
// is stopped again by its process group when the session ends; every wait waits for a
// condition and throws naming it when it runs out.

#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace dwell::test {

class KwinSession {
public:
    // Empty when everything the session needs is installed; otherwise the packages that
    // are missing, for the test's skip message.
    static std::string missingPackages();

    // Installs each program (a path) under bin/ with a desktop entry that asks for KWin's
    // fake input, then starts KWin with one 1280x800 output; throws std::runtime_error when
    // it cannot.
    explicit KwinSession(const std::vector<std::string>& trustedPrograms);
    ~KwinSession();
    KwinSession(const KwinSession&) = delete;
    KwinSession& operator=(const KwinSession&) = delete;

    // The session's folder, writable by the session's user; removed at the end.
    const std::string& dir() const { return m_dir; }
    // Where a trusted program was installed.
    std::string installed(const std::string& name) const { return m_dir + "/bin/" + name; }
    // A copy of an untrusted program under bin/, the session user's; its path.
    std::string copyIn(const std::string& program);

    // Starts argv as the session's user, in its session, with env added, as the leader of
    // a new process group that the session stops at its end. stdoutFd, when not -1, is its
    // standard output.
    pid_t spawn(const std::vector<std::string>& argv,
                const std::map<std::string, std::string>& env = {}, int stdoutFd = -1);
    // Runs argv like spawn to its end; its exit status (-1 when it did not exit).
    int run(const std::vector<std::string>& argv);
    // SIGKILL to a spawned program (not its group), reaped at once.
    void kill(pid_t pid);

private:
    std::vector<std::string> asUser(const std::vector<std::string>& argv,
                                    const std::map<std::string, std::string>& env) const;

    std::string m_dir;
    bool m_dropPrivileges = false;
    pid_t m_bus = -1;
    pid_t m_kwin = -1;
    std::vector<pid_t> m_children;
};

}  // namespace dwell::test
