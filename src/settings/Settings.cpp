#include "settings/Settings.h"

#include "base/Messages.h"
#include "settings/FileIo.h"
#include "settings/IniText.h"
#include "settings/SettingsLocation.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dwell {

namespace {

using namespace fileio;

// Takes the exclusive lock, waiting at most kLockWait for another writer to let it go: a
// program that holds it longer is stuck, and a panel must not hang with it.
constexpr auto kLockWait = std::chrono::seconds(2);

// False with errno EWOULDBLOCK when the wait ran out.
bool lockWithin(int fd)
{
    const auto end = std::chrono::steady_clock::now() + kLockWait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() >= end) {
            errno = EWOULDBLOCK;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Temporary files that a writer left when it died mid-write ("setting.ini.tmp-<pid>-<n>").
// Called under the lock, when no live writer has one; a file whose process still runs is
// kept all the same, in case it writes without our lock.
void removeStaleTemporaries(const std::string& target)
{
    namespace fs = std::filesystem;
    const std::string prefix = fs::path(target).filename().string() + ".tmp-";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folderOf(target), ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix))
            continue;
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            ::unlink(entry.path().c_str());
    }
}

// A file at the settings path that cannot be used is logged when it is first met and again
// only when what is wrong with it changes: the panels read the file every second while the
// pointer rests, and the log must not fill with the same line.
void logReadProblemOnce(const std::string& path, const FileRead& read)
{
    static std::mutex mutex;
    static std::map<std::string, std::string> lastLogged;
    const std::lock_guard hold(mutex);
    if (read.state == ReadState::Read || read.state == ReadState::Missing) {
        lastLogged.erase(path);
        return;
    }
    std::string line = path + " " + describe(read)
                       + ": it is not read, every setting keeps its "
                         "default, and no change is written to it";
    std::string& last = lastLogged[path];
    if (last != line) {
        logProblem(line);
        last = std::move(line);
    }
}

// Whether this process may change file: its permissions, and for root, whom no permission
// bit stops, whether the file has any write bit left. A file the user made read-only is
// their word that it must not change.
bool mayChange(const std::string& file, const struct stat& st)
{
    return (st.st_mode & 0222) != 0 && ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0;
}

std::string lockWaitText()
{
    return errno == EWOULDBLOCK ? "another writer held the lock for more than "
                                      + std::to_string(kLockWait.count()) + " s"
                                : "cannot lock it (" + errorText(errno) + ")";
}

// The new contents of the file, made from what it holds now.
using Edit = std::function<std::string(const std::string&)>;

// Why target may not be written, or nothing. exists tells whether it is there.
std::optional<std::string> refusalOf(const std::string& target, bool& exists)
{
    struct stat st;
    exists = ::lstat(target.c_str(), &st) == 0;
    if (!exists)
        return errno == ENOENT ? std::nullopt : std::optional(errorText(errno));
    const FileRead found = examine(st);
    if (found.state != ReadState::Read)
        return target + " " + describe(found);
    if (!mayChange(target, st))
        return target + " is read-only";
    return std::nullopt;
}

// A folder that takes no new file, holding a file made writable for us: the file is written
// in place, under the lock file when there is one, else under a lock on itself. Returns why
// it failed, or nothing.
std::optional<std::string> writeInPlace(const std::string& target, const Edit& edit)
{
    Fd file(openRetrying(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    if (!file.valid())
        return errorText(errno);
    Fd existingLock(openRetrying((target + ".lock").c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK));
    if (!lockWithin(existingLock.valid() ? existingLock.get() : file.get()))
        return lockWaitText();
    const FileRead old = readRegularFile(file.get());
    if (old.state != ReadState::Read)
        return target + " " + describe(old);
    if (!overwriteInPlace(file.get(), old.contents, edit(old.contents)))
        return errorText(errno);
    return std::nullopt;
}

// The lock lives in a file of its own: the settings file is replaced at every write, and a
// lock on a replaced file would no longer exclude a process that opened the new one. The
// read, the edit and the replacement all happen under the lock, so two programs writing at
// once each see the other's change.
std::optional<std::string> replaceUnderLock(const std::string& target, const Edit& edit)
{
    const std::string lockPath = target + ".lock";
    Fd lock(openRetrying(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0666));
    if (!lock.valid())
        return "cannot open its lock file " + lockPath + " (" + errorText(errno) + ")";
    if (!lockWithin(lock.get()))
        return lockWaitText();

    removeStaleTemporaries(target);
    const FileRead old = readRegularFile(target);
    if (old.state != ReadState::Read && old.state != ReadState::Missing)
        return target + " " + describe(old);
    if (!replaceFile(target, edit(old.contents)))
        return errorText(errno);
    return std::nullopt;
}

}  // namespace

std::string Settings::defaultPath()
{
    return settingsPathOfRunningProgram();
}

Settings::Settings(std::string path) : m_path(std::move(path)) {}

std::string Settings::readString(const std::string& section, const std::string& key,
                                 const std::string& fallback) const
{
    const FileRead read = readRegularFile(m_path);
    logReadProblemOnce(m_path, read);
    if (read.state != ReadState::Read)
        return fallback;
    return initext::readValue(read.contents, section, key).value_or(fallback);
}

int Settings::readInteger(const std::string& section, const std::string& key, int fallback) const
{
    return initext::parseInteger(readString(section, key, std::string())).value_or(fallback);
}

void Settings::writeInteger(const std::string& section, const std::string& key, int value)
{
    writeString(section, key, std::to_string(value));
}

void Settings::writeString(const std::string& section, const std::string& key,
                           const std::string& value)
{
    const Edit edit = [&](const std::string& old) {
        return initext::writeValue(old, section, key, value);
    };
    std::optional<std::string> refusal;
    // A symbolic link at the path is the user's: the file it points at is written (and made,
    // when the link dangles into a folder that takes it), and the link stays as it is.
    const std::optional<std::string> target = followLinks(m_path);
    bool exists = false;
    if (!target)
        refusal = "too many symbolic links (a loop?)";
    else
        refusal = refusalOf(*target, exists);
    if (!refusal) {
        const std::string folder = folderOf(*target);
        if (::access(folder.c_str(), W_OK) == 0)
            refusal = replaceUnderLock(*target, edit);
        else if (exists)
            refusal = writeInPlace(*target, edit);
        else
            refusal = "its folder " + folder + " takes no new file (" + errorText(errno) + ")";
    }
    if (!refusal)
        return;

    std::error_code ec;
    const auto full = std::filesystem::absolute(m_path, ec);
    const std::string shown = ec ? m_path : full.lexically_normal().string();
    // The log says why; the box says what the user needs, as the programs always said it.
    logProblem("cannot write " + shown + ": " + *refusal);
    throw AppError("Unable to write to " + shown);
}

}  // namespace dwell
