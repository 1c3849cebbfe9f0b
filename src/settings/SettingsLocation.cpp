#include "settings/SettingsLocation.h"

#include "settings/FileIo.h"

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
using namespace fileio;

constexpr const char* kFileName = "setting.ini";

std::string joined(const std::string& folder, std::string_view tail)
{
    return (fs::path(folder) / tail).lexically_normal().string();
}

std::string parentOf(const std::string& path)
{
    return fs::path(path).parent_path().string();
}

// Creates every missing folder of path with mode 0700; folders that exist keep their mode.
void makeFolders(const std::string& path)
{
    std::string partial;
    for (const auto& part : fs::path(path)) {
        partial = (fs::path(partial) / part).string();
        if (part == "/" || partial.empty())
            continue;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            logProblem("cannot make the settings folder " + partial + " (" + errorText(errno)
                       + ")");
            return;
        }
    }
}

// Puts the finished temporary file in place unless target exists by now. The rename that
// refuses to replace is the one step that cannot overwrite; file systems without it get a
// hard link, which refuses to replace as well.
void placeWithoutReplacing(const std::string& temporary, const std::string& target)
{
    bool placed =
        ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0;
    if (!placed && (errno == EINVAL || errno == ENOSYS))
        placed = ::link(temporary.c_str(), target.c_str()) == 0;
    // EEXIST: the other program made the file first, which is as good.
    if (!placed && errno != EEXIST)
        logProblem("cannot put the copy of the installed defaults at " + target + " ("
                   + errorText(errno) + ")");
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
    const FileRead defaults = readRegularFile(place.seedFrom);
    if (defaults.state != ReadState::Read) {
        logProblem("the installed defaults " + place.seedFrom + " " + describe(defaults) + ": "
                   + place.path + " starts without them");
        return;
    }
    if (!place.inUsersFolder)
        makeFolders(parentOf(place.path));

    std::string temporary;
    Fd fd(createTemporary(place.path, temporary));
    if (!fd.valid()) {
        logProblem("cannot copy the installed defaults to " + place.path + " (" + errorText(errno)
                   + ")");
        return;
    }
    // The copy is complete and on disk before it can be seen under its name.
    const bool written = writeAllAt(fd.get(), defaults.contents, 0) && ::fsync(fd.get()) == 0;
    if (!fd.close() || !written) {
        logProblem("cannot copy the installed defaults to " + place.path + " (" + errorText(errno)
                   + ")");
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
