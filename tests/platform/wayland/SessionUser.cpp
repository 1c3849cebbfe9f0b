#include "SessionUser.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dwell::test {

namespace fs = std::filesystem;
// How long a program that the tests run to its end may take.
constexpr std::chrono::milliseconds kRunLimit{15000};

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

std::string installForSession(const std::string& folder, const std::string& name,
                              const std::string& settings)
{
    const char* bin = std::getenv("DWELL_BIN_DIR");
    if (!bin)
        throw std::runtime_error("DWELL_BIN_DIR is not set");
    const std::string home = folder + "/" + name;
    fs::create_directories(home);
    fs::copy_file(fs::path(bin) / name, home + "/" + name);
    std::ofstream(home + "/setting.ini") << settings;
    struct stat owner {};
    ::stat(folder.c_str(), &owner);
    for (const std::string& p : {home, home + "/" + name, home + "/setting.ini"})
        if (::chown(p.c_str(), owner.st_uid, owner.st_gid) != 0)
            throw std::runtime_error("cannot give " + p + " to the session's user");
    return home + "/" + name;
}

std::string runCapturing(const std::vector<std::string>& argv)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    pid_t pid;
    try {
        pid = spawnGroup(argv, {}, fds[1]);
    } catch (...) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw;
    }
    ::close(fds[1]);
    // A program that does not end (a client of a display server that hangs) fails the test
    // instead of holding it.
    const auto end = std::chrono::steady_clock::now() + kRunLimit;
    std::string out;
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        pollfd in{fds[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&in, 1, static_cast<int>(left.count())) == 0) {
            killGroup(pid);
            ::close(fds[0]);
            std::string command;
            for (const std::string& word : argv)
                command += (command.empty() ? "" : " ") + word;
            throw std::runtime_error(command + " did not end within "
                                     + std::to_string(kRunLimit.count() / 1000) + " s");
        }
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return out;
}

std::optional<ScreenRect> viewableWindow(const std::string& info)
{
    if (info.find("Map State: IsViewable") == std::string::npos)
        return std::nullopt;
    auto field = [&](const std::string& label) {
        const size_t at = info.find(label);
        return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + label.size());
    };
    const ScreenRect rect{field("Absolute upper-left X:"), field("Absolute upper-left Y:"),
                          field("Width:"), field("Height:")};
    if (rect.width <= 1)
        return std::nullopt;
    return rect;
}

bool xPointerOverAWindowAt(const std::string& location, int x, int y)
{
    const std::string here = "X=" + std::to_string(x) + "\nY=" + std::to_string(y) + "\n";
    return location.starts_with(here) && location.find("\nWINDOW=") != std::string::npos;
}

}  // namespace dwell::test
