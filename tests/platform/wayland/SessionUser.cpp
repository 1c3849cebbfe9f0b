#include "SessionUser.h"

#include "support/Wait.h"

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
std::string packagesMissingFor(const std::vector<Needed>& needed)
{
    std::string missing;
    for (const Needed& n : needed) {
        const std::string what = n.what;
        const bool present = what.starts_with('/') ? ::access(n.what, R_OK) == 0 : onPath(what);
        if (!present && missing.find(n.package) == std::string::npos)
            missing += (missing.empty() ? "" : ", ") + std::string(n.package);
    }
    return missing;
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

std::map<std::string, std::string> sessionEnvironment(const std::string& home,
                                                      const std::string& runtimeDir,
                                                      const std::map<std::string, std::string>& own,
                                                      const std::map<std::string, std::string>& env)
{
    std::map<std::string, std::string> vars = {
        {"PATH", "/usr/local/bin:/usr/bin:/bin"},
        {"HOME", home},
        {"LANG", "C.UTF-8"},
        {"XDG_RUNTIME_DIR", runtimeDir},
        {"XDG_SESSION_TYPE", "wayland"},
    };
    for (const auto* layer : {&own, &env})
        for (const auto& [name, value] : *layer)
            vars[name] = value;
    return vars;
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

void pointXWaylandAt(const SessionRun& run, const std::function<void(int, int)>& move, int x, int y)
{
    waitUntil("XWayland's pointer at " + std::to_string(x) + "," + std::to_string(y), [&] {
        move(x, y);
        return waitFor(
            [&] {
                return xPointerOverAWindowAt(run({"xdotool", "getmouselocation", "--shell"}), x, y);
            },
            std::chrono::milliseconds(100));
    });
}

ScreenRect waitForXWaylandWindow(const SessionRun& run, const std::string& name,
                                 std::chrono::milliseconds timeout,
                                 const std::function<bool()>& managed)
{
    ScreenRect rect;
    waitUntil(
        "the X window \"" + name + "\" on screen",
        [&] {
            const std::optional<ScreenRect> at = viewableWindow(run({"xwininfo", "-name", name}));
            if (at)
                rect = *at;
            return at.has_value() && (!managed || managed());
        },
        timeout);
    return rect;
}

}  // namespace dwell::test
