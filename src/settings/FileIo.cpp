#include "settings/FileIo.h"

#include "base/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dwell::fileio {

Fd::~Fd()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool Fd::close()
{
    const int fd = std::exchange(m_fd, -1);
    return fd < 0 || ::close(fd) == 0;
}

int openRetrying(const char* path, int flags, mode_t mode)
{
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

FileRead readRegularFile(const std::string& path)
{
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer that may
    // never come. It changes nothing for a regular file. O_NOCTTY: a terminal at the path
    // must not become ours.
    Fd fd(openRetrying(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY));
    if (!fd.valid()) {
        FileRead read;
        read.state = errno == ENOENT ? ReadState::Missing : ReadState::Unreadable;
        read.error = errno;
        return read;
    }
    return readRegularFile(fd.get());
}

FileRead examine(const struct stat& st)
{
    FileRead found;
    found.mode = st.st_mode;
    found.size = st.st_size;
    found.state = !S_ISREG(st.st_mode)             ? ReadState::NotRegular
                  : st.st_size > kMaxSettingsBytes ? ReadState::TooLarge
                                                   : ReadState::Read;
    return found;
}

FileRead readRegularFile(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        FileRead read;
        read.state = ReadState::Unreadable;
        read.error = errno;
        return read;
    }
    FileRead read = examine(st);
    if (read.state != ReadState::Read)
        return read;
    char buffer[16384];
    off_t offset = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            read.state = ReadState::Unreadable;
            read.error = errno;
            read.contents.clear();
            return read;
        }
        read.contents.append(buffer, std::size_t(n));
        offset += n;
        // A file that grows while it is read is held to the same limit.
        if (offset > kMaxSettingsBytes) {
            read.state = ReadState::TooLarge;
            read.size = offset;
            read.contents.clear();
            return read;
        }
    }
    return read;
}

namespace {

const char* kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "no regular file";
}

}  // namespace

std::string describe(const FileRead& read)
{
    switch (read.state) {
    case ReadState::Read:
        return {};
    case ReadState::Missing:
        return "does not exist";
    case ReadState::Unreadable:
        return "cannot be read (" + errorText(read.error) + ")";
    case ReadState::NotRegular:
        return std::string("is ") + kindOf(read.mode) + ", not a regular file";
    case ReadState::TooLarge:
        return "holds " + std::to_string(read.size) + " bytes, more than the "
               + std::to_string(kMaxSettingsBytes) + " a settings file may hold";
    }
    return {};
}

bool writeAllAt(int fd, std::string_view data, off_t offset)
{
    while (!data.empty()) {
        const ssize_t n = ::pwrite(fd, data.data(), data.size(), offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(std::size_t(n));
        offset += n;
    }
    return true;
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::optional<std::string> followLinks(const std::string& path)
{
    // The kernel's own limit on links followed in one lookup.
    constexpr int kMaxLinks = 40;
    std::string current = path;
    for (int followed = 0; followed <= kMaxLinks; ++followed) {
        struct stat st;
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        // The link's size is its length, except on the few file systems that report 0.
        std::string link(std::size_t(st.st_size > 0 ? st.st_size : 4095) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
        if (n <= 0 || std::size_t(n) == link.size())
            return std::nullopt;
        link.resize(std::size_t(n));
        current = link.front() == '/' ? link : folderOf(current) + "/" + link;
    }
    return std::nullopt;
}

int createTemporary(const std::string& target, std::string& name)
{
    thread_local std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + ".tmp-" + std::to_string(::getpid()) + "-"
               + std::to_string(random() % 1000000000);
        const int fd = openRetrying(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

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
    const bool written = writeAllAt(fd.get(), contents, 0) && ::fsync(fd.get()) == 0 && fd.close()
                         && ::rename(name.c_str(), target.c_str()) == 0;
    if (!written) {
        const int error = errno;
        ::unlink(name.c_str());
        errno = error;
        return false;
    }
    // Make the rename itself durable; a failure here cannot undo it and is not reported.
    Fd folder(openRetrying(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY));
    if (folder.valid())
        ::fsync(folder.get());
    return true;
}

namespace {

// Gives back blocks reserved past the end of the file by a write that did not happen.
// Both steps, as file systems differ: some free such blocks on a truncation to the same
// size, others only on a punched hole.
void releaseReservation(int fd, off_t end, off_t length)
{
    if (length <= 0)
        return;
    if (::ftruncate(fd, end) != 0) {
        // The size is what it was; only the spare blocks may stay reserved.
    }
    ::fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, end, length);
}

}  // namespace

bool overwriteInPlace(int fd, std::string_view oldContents, std::string_view newContents)
{
    // Bytes that are already right are not written again: most changes touch one line, and
    // every byte not written is one that cannot be lost.
    const std::size_t same = std::size_t(std::mismatch(oldContents.begin(), oldContents.end(),
                                                       newContents.begin(), newContents.end())
                                             .first
                                         - oldContents.begin());
    if (same == oldContents.size() && same == newContents.size())
        return true;

    const off_t oldSize = off_t(oldContents.size());
    const off_t growth = off_t(newContents.size()) - oldSize;
    // A full disk must refuse the change before anything is written, not halfway through
    // it: the blocks the file grows by are reserved first, past its end, where no reader
    // sees them. A file system that cannot reserve is written all the same, and the
    // restore below is what keeps the file whole there.
    if (growth > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, oldSize, growth) != 0
        && errno != EOPNOTSUPP && errno != ENOSYS) {
        const int error = errno;
        releaseReservation(fd, oldSize, growth);
        errno = error;
        return false;
    }

    const bool written = writeAllAt(fd, newContents.substr(same), off_t(same))
                         && (growth >= 0 || ::ftruncate(fd, off_t(newContents.size())) == 0)
                         && ::fsync(fd) == 0;
    if (written)
        return true;

    // The old bytes go back over what was written; they fit in blocks the file already had.
    const int error = errno;
    const bool restored = writeAllAt(fd, oldContents.substr(same), off_t(same))
                          && ::ftruncate(fd, oldSize) == 0 && ::fsync(fd) == 0;
    releaseReservation(fd, oldSize, growth);
    if (!restored)
        logProblem("a failed write could not put the file's old contents back (" + errorText(errno)
                   + "): the file may be cut");
    errno = error;
    return false;
}

void logProblem(const std::string& text)
{
    log::warning(log::Category::Settings, text);
}

std::string errorText(int error)
{
    return std::error_code(error, std::generic_category()).message();
}

}  // namespace dwell::fileio
