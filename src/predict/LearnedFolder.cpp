#include "predict/LearnedFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace dwell {

namespace {

std::string systemError(const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

std::string LearnedFolder::pathFor(const char* xdgDataHome, const char* home)
{
    // The base directory rules ignore a relative XDG_DATA_HOME.
    if (xdgDataHome && xdgDataHome[0] == '/')
        return std::string(xdgDataHome) + "/dwellpad";
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share/dwellpad";
    return {};
}

std::string LearnedFolder::defaultPath()
{
    return pathFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

bool LearnedFolder::make(std::string& error) const
{
    if (m_path.empty() || m_path[0] != '/') {
        error = "No folder for what word prediction learns: set HOME or XDG_DATA_HOME";
        return false;
    }
    // Each missing parent as the base directory rules ask (0700); existing ones are left.
    for (std::size_t slash = m_path.find('/', 1);; slash = m_path.find('/', slash + 1)) {
        const std::string part = m_path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            error = systemError("Cannot make the folder", part);
            return false;
        }
        if (slash == std::string::npos)
            break;
    }
    struct stat st {};
    if (::lstat(m_path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        error = systemError("Cannot use the folder", m_path);
        return false;
    }
    if ((st.st_mode & 0777) != 0700 && ::chmod(m_path.c_str(), 0700) != 0) {
        error = systemError("Cannot make private the folder", m_path);
        return false;
    }
    return true;
}

bool LearnedFolder::makePrivateFile(const std::string& name, std::string& error) const
{
    if (!make(error))
        return false;
    const std::string path = file(name);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = systemError("Cannot open", path);
        return false;
    }
    const bool ok = ::fchmod(fd, 0600) == 0;
    if (!ok)
        error = systemError("Cannot make private", path);
    ::close(fd);
    return ok;
}

bool LearnedFolder::writeFile(const std::string& name, const std::string& content,
                              std::string& error) const
{
    if (!make(error))
        return false;
    const std::string path = file(name);
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);  // 0600 by definition
    if (fd < 0) {
        error = systemError("Cannot write", path);
        return false;
    }
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    // The data must be on the disk before the rename makes it the file: a crash in between
    // leaves the old file whole rather than an empty new one.
    const bool written = done == content.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = systemError("Cannot write", path);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::optional<std::string> LearnedFolder::readFile(const std::string& name) const
{
    std::ifstream in(file(name), std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool LearnedFolder::removeFile(const std::string& name, std::string& error) const
{
    const std::string path = file(name);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        error = systemError("Cannot remove", path);
        return false;
    }
    return true;
}

}  // namespace dwell
