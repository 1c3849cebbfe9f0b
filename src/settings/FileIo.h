#pragma once
// The file operations of the settings layer, written once for the settings file and for the
// copy of the installed defaults: opening without hanging, reading only regular files of a
// sane size, writing whole buffers, and the two ways of putting new contents in place.
//
// Every call retries on EINTR. Nothing here decides which file is written or when; that is
// Settings' and SettingsLocation's business.

#include <optional>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <sys/types.h>

namespace dwell::fileio {

// No settings file comes near this (a few keys, values of at most 2047 characters): a larger
// file at the settings path is something else, and reading it every second would cost.
inline constexpr off_t kMaxSettingsBytes = 1 << 20;

// A file descriptor closed on every way out.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd();
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now and says whether the close succeeded (it can report a failed write).
    bool close();

private:
    int m_fd;
};

// open(2) with O_CLOEXEC added, retried on EINTR.
int openRetrying(const char* path, int flags, mode_t mode = 0);

enum class ReadState {
    Read,
    Missing,
    // A file that is there but could not be read: a write must not replace what it could
    // not see.
    Unreadable,
    // A FIFO, a device, a folder: never read (a FIFO would block the reader for good).
    NotRegular,
    // Over kMaxSettingsBytes.
    TooLarge,
};

struct FileRead {
    ReadState state = ReadState::Missing;
    std::string contents;
    // errno of an Unreadable file.
    int error = 0;
    // What fstat found (the size of a TooLarge file, the kind of a NotRegular one).
    off_t size = 0;
    mode_t mode = 0;
};

// Whether a file of this kind and size may be read: Read for a regular file within
// kMaxSettingsBytes, else NotRegular or TooLarge (with mode and size filled in).
FileRead examine(const struct stat& st);

// The whole of path (symbolic links followed), when it is a regular file of at most
// kMaxSettingsBytes. Opening never blocks: a FIFO at path is refused, not waited on.
FileRead readRegularFile(const std::string& path);
// The same for a file already open, read from its start.
FileRead readRegularFile(int fd);

// What a failed read was, for the log: "is a FIFO, not a file", ...; empty for Read.
std::string describe(const FileRead& read);

// Writes all of data at offset, through short writes; false with errno set on a failure.
bool writeAllAt(int fd, std::string_view data, off_t offset);

// The folder part of path ("." for a bare name).
std::string folderOf(const std::string& path);

// The file that path names once every symbolic link of its last part is followed (a link
// to a link included); relative links are taken from the folder of the link. The file need
// not exist: a dangling link gives the missing file it points at. Nothing after 40 links
// (a loop), as the kernel does.
std::optional<std::string> followLinks(const std::string& path);

// A new, empty file next to target that nobody else uses: created exclusively and never
// through a link, named "<target>.tmp-<pid>-<random>" in name, so that a writer that died
// leaves a name Settings recognises and removes. Its mode follows the umask; -1 when none
// can be made.
int createTemporary(const std::string& target, std::string& name);

// Replaces target with contents in one step (a temporary beside it, synced, renamed over
// it): readers see the old file or the new one, and a crash leaves one of them. Keeps the
// old file's mode (and owner, where allowed). On failure nothing is left behind and errno
// tells why.
bool replaceFile(const std::string& target, std::string_view contents);

// Changes the open regular file fd from oldContents (what it holds now) to newContents in
// place, for a file whose folder takes no new file. Never leaves a cut file: the space the
// file grows by is reserved before a byte is written, and when a write still fails midway
// the old bytes are written back, so that on failure the file is byte for byte what it was
// (short of a second failure while restoring, which is logged). Not atomic for readers.
bool overwriteInPlace(int fd, std::string_view oldContents, std::string_view newContents);

// One line on the program's standard error: "<program>: settings: <text>".
void logProblem(const std::string& text);

// The system's text for errno value error.
std::string errorText(int error);

}  // namespace dwell::fileio
