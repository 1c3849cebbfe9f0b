#include "settings/SettingsLocation.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dwell {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "setting.ini";

std::string joined(const std::string& folder, std::string_view tail)
{
    return (fs::path(folder) / tail).lexically_normal().string();
}

std::string parentOf(const std::string& path)
{
    return fs::path(path).parent_path().string();
}

int openRetrying(const char* path, int flags, mode_t mode = 0)
{
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool readWhole(const std::string& path, std::string& contents)
{
    const int fd = openRetrying(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    char buffer[16384];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        contents.append(buffer, std::size_t(n));
    }
    ::close(fd);
    return ok;
}

bool writeWhole(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(std::size_t(n));
    }
    return true;
}

// Creates every missing folder of path with mode 0700; folders that exist keep their mode.
void makeFolders(const std::string& path)
{
    std::string partial;
    for (const auto& part : fs::path(path)) {
        partial = (fs::path(partial) / part).string();
        if (part == "/" || partial.empty())
            continue;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return;
    }
}

// Puts the finished temporary file in place unless target exists by now. The rename that
// refuses to replace is the one step that cannot overwrite; file systems without it get a
// hard link, which refuses to replace as well.
void placeWithoutReplacing(const std::string& temporary, const std::string& target)
{
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return;
    if (errno == EINVAL || errno == ENOSYS)
        ::link(temporary.c_str(), target.c_str());
    ::unlink(temporary.c_str());
}

std::string homeOfUser()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    struct passwd entry;
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found
        && found->pw_dir)
        return found->pw_dir;
    return {};
}

}  // namespace

std::string systemDefaultSettings(const std::string& programFolder)
{
    return joined(programFolder, "../share/dwellpad/setting.ini");
}

SettingsPlace chooseSettingsPlace(const SettingsFacts& facts)
{
    const std::string nextToPrograms = joined(facts.programFolder, kFileName);
    if (!facts.systemDefaultsInstalled && facts.programFolderWritable)
        return {nextToPrograms, {}};

    // The XDG rules: a relative $XDG_CONFIG_HOME is invalid and is ignored.
    std::string configHome;
    if (!facts.xdgConfigHome.empty() && facts.xdgConfigHome.front() == '/')
        configHome = facts.xdgConfigHome;
    else if (!facts.home.empty())
        configHome = joined(facts.home, ".config");
    // A user with no home has nowhere else: the first write names the folder it could not
    // write to.
    if (configHome.empty())
        return {nextToPrograms, {}};

    SettingsPlace place{joined(configHome, "dwellpad/setting.ini"), {}, true};
    if (facts.systemDefaultsInstalled)
        place.seedFrom = systemDefaultSettings(facts.programFolder);
    return place;
}

void seedSettings(const SettingsPlace& place)
{
    if (place.inUsersFolder)
        makeFolders(parentOf(place.path));
    struct stat st;
    // lstat: a link the user put there, even a dangling one, is theirs as well.
    if (place.seedFrom.empty() || ::lstat(place.path.c_str(), &st) == 0 || errno != ENOENT)
        return;
    std::string defaults;
    if (!readWhole(place.seedFrom, defaults))
        return;
    makeFolders(parentOf(place.path));

    const std::string temporary = place.path + ".seed-" + std::to_string(::getpid());
    const int fd = openRetrying(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0)
        return;
    // The copy is complete and on disk before it can be seen under its name.
    const bool written = writeWhole(fd, defaults) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written) {
        ::unlink(temporary.c_str());
        return;
    }
    placeWithoutReplacing(temporary, place.path);
}

SettingsFacts settingsFactsFor(const std::string& programFolder)
{
    SettingsFacts facts;
    facts.programFolder = programFolder;
    facts.programFolderWritable = ::access(programFolder.c_str(), W_OK) == 0;
    struct stat st;
    facts.systemDefaultsInstalled =
        ::stat(systemDefaultSettings(programFolder).c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"))
        facts.xdgConfigHome = xdg;
    facts.home = homeOfUser();
    return facts;
}

std::string settingsPathOfRunningProgram()
{
    char exe[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return kFileName;
    const SettingsPlace place =
        chooseSettingsPlace(settingsFactsFor(parentOf(std::string(exe, std::size_t(n)))));
    seedSettings(place);
    return place.path;
}

}  // namespace dwell
