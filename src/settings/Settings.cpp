#include "settings/Settings.h"

#include "base/Messages.h"
#include "settings/IniText.h"
#include "settings/SettingsLocation.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string_view>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dwell {

namespace {

// A file descriptor closed on every way out.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now and says whether the close succeeded (it can report a failed write).
    bool close()
    {
        const int fd = std::exchange(m_fd, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

int openRetrying(const char* path, int flags, mode_t mode = 0)
{
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The whole file, or nothing when it is missing. A file that exists but cannot be read is
// reported as "unreadable" so that a write never replaces what it could not see.
enum class ReadState { Read, Missing, Unreadable };

ReadState readFile(const std::string& path, std::string& contents)
{
    contents.clear();
    Fd fd(openRetrying(path.c_str(), O_RDONLY));
    if (!fd.valid())
        return errno == ENOENT ? ReadState::Missing : ReadState::Unreadable;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0)
            return ReadState::Read;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return ReadState::Unreadable;
        }
        contents.append(buffer, std::size_t(n));
    }
}

bool writeAll(int fd, std::string_view data)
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

// The file a write must replace: a symbolic link is followed, so that the rename replaces
// the file it points at and not the link.
std::string writeTarget(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            std::string resolved(real);
            std::free(real);
            return resolved;
        }
    }
    return path;
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A new, empty file next to target that nobody else uses, named in name; its mode follows
// the umask. -1 when none can be made.
int createTemporary(const std::string& target, std::string& name)
{
    thread_local std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + ".tmp-" + std::to_string(::getpid()) + "-"
               + std::to_string(random() % 1000000000);
        const int fd = openRetrying(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Replaces target with contents in one step: readers see the old file or the new one, and
// a crash leaves one of them. Keeps the old file's mode (and owner, where allowed).
bool replaceFile(const std::string& target, std::string_view contents)
{
    std::string name;
    Fd fd(createTemporary(target, name));
    if (!fd.valid())
        return false;

    struct stat old;
    if (::stat(target.c_str(), &old) == 0) {
        ::fchmod(fd.get(), old.st_mode & 07777);
        if (::fchown(fd.get(), old.st_uid, old.st_gid) != 0) {
            // Only the owner's own process or root may give the file away: keeping our own
            // ownership is the best an ordinary user can do.
        }
    }
    const bool written = writeAll(fd.get(), contents) && ::fsync(fd.get()) == 0 && fd.close()
                         && ::rename(name.c_str(), target.c_str()) == 0;
    if (!written) {
        ::unlink(name.c_str());
        return false;
    }
    // Make the rename itself durable; a failure here cannot undo it and is not reported.
    Fd folder(openRetrying(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY));
    if (folder.valid())
        ::fsync(folder.get());
    return true;
}

// Writes contents over the file in place, for a file whose folder takes no new file (no
// temporary can be made next to it). Not atomic: a reader may meet a half-written file, which
// the lock held around the write keeps from every writer.
bool overwriteFile(int fd, std::string_view contents)
{
    return ::lseek(fd, 0, SEEK_SET) == 0 && writeAll(fd, contents)
           && ::ftruncate(fd, static_cast<off_t>(contents.size())) == 0 && ::fsync(fd) == 0;
}

// Takes the exclusive lock, waiting at most kLockWait for another writer to let it go: a
// program that holds it longer is stuck, and a panel must not hang with it.
constexpr auto kLockWait = std::chrono::seconds(2);

bool lockWithin(int fd)
{
    const auto end = std::chrono::steady_clock::now() + kLockWait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() >= end)
            return false;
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

}  // namespace

std::string Settings::defaultPath()
{
    return settingsPathOfRunningProgram();
}

Settings::Settings(std::string path) : m_path(std::move(path)) {}

std::string Settings::readString(const std::string& section, const std::string& key,
                                 const std::string& fallback) const
{
    std::string contents;
    if (readFile(m_path, contents) != ReadState::Read)
        return fallback;
    return initext::readValue(contents, section, key).value_or(fallback);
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
    const auto refused = [this] {
        std::error_code ec;
        auto full = std::filesystem::absolute(m_path, ec);
        return AppError("Unable to write to " + (ec ? m_path : full.lexically_normal().string()));
    };

    const std::string target = writeTarget(m_path);

    // A folder that takes no new file, holding a file made writable for us: the file is
    // written in place, under the lock file when there is one, else under a lock on itself.
    if (::access(folderOf(target).c_str(), W_OK) != 0 && ::access(target.c_str(), W_OK) == 0) {
        Fd file(openRetrying(target.c_str(), O_RDWR));
        Fd existingLock(openRetrying((target + ".lock").c_str(), O_RDWR));
        const int lockFd = existingLock.valid() ? existingLock.get() : file.get();
        std::string contents;
        if (!file.valid() || !lockWithin(lockFd)
            || readFile(target, contents) == ReadState::Unreadable
            || !overwriteFile(file.get(), initext::writeValue(contents, section, key, value)))
            throw refused();
        return;
    }

    // The lock lives in a file of its own: the settings file is replaced at every write, and
    // a lock on a replaced file would no longer exclude a process that opened the new one.
    // The read, the edit and the replacement all happen under the lock, so two programs
    // writing at once each see the other's change.
    Fd lock(openRetrying((target + ".lock").c_str(), O_RDWR | O_CREAT, 0666));
    if (!lock.valid() || !lockWithin(lock.get()))
        throw refused();

    removeStaleTemporaries(target);
    std::string contents;
    if (readFile(target, contents) == ReadState::Unreadable)
        throw refused();
    if (!replaceFile(target, initext::writeValue(contents, section, key, value)))
        throw refused();
}

}  // namespace dwell
