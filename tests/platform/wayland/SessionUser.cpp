#include "SessionUser.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace dwell::test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void stopGroup(pid_t pid)
{
    if (pid <= 0)
        return;
    ::kill(-pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(20ms);
    }
    ::kill(-pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

std::string makeSessionFolder(const std::string& prefix)
{
    std::string pattern = "/tmp/" + prefix + ".XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make the session's folder");
    ::chmod(pattern.c_str(), 0755);
    return pattern;
}

void giveToSessionUser(const std::string& folder)
{
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (::chown(entry.path().c_str(), kSessionUid, kSessionGid) != 0)
            throw std::runtime_error("cannot give " + entry.path().string() + " to nobody");
    if (::chown(folder.c_str(), kSessionUid, kSessionGid) != 0)
        throw std::runtime_error("cannot give " + folder + " to nobody");
}

std::vector<std::string> asSessionUser(bool dropPrivileges,
                                       const std::map<std::string, std::string>& vars,
                                       const std::vector<std::string>& argv)
{
    std::vector<std::string> out;
    if (dropPrivileges)
        out = {"setpriv", "--reuid=" + std::to_string(kSessionUid),
               "--regid=" + std::to_string(kSessionGid), "--clear-groups"};
    out.insert(out.end(), {"env", "-i"});
    for (const auto& [name, value] : vars)
        out.push_back(name + "=" + value);
    out.insert(out.end(), argv.begin(), argv.end());
    return out;
}

}  // namespace dwell::test
