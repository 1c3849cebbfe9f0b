// Starting programs and opening documents, never through a shell: a command line from the
// settings file or a typed address is data, and a shell would run whatever it contains.

#include "LinuxServices.h"

#include "CommandLine.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pwd.h>
#include <spawn.h>
#include <string_view>
#include <unistd.h>

extern char** environ;

namespace dwell {
namespace {

using uchar = unsigned char;

// WinExec's answers.
constexpr unsigned kStarted = 33;
constexpr unsigned kFileNotFound = 2;
constexpr unsigned kPathNotFound = 3;
constexpr unsigned kBadFormat = 11;

// Whether the text begins with a URI scheme ("https:", "mailto:"). A name followed by a
// port ("localhost:8080") is a host, not a scheme.
bool hasScheme(std::string_view text)
{
    const size_t colon = text.find(':');
    if (colon == 0 || colon == std::string_view::npos || !std::isalpha(uchar(text[0])))
        return false;
    for (char c : text.substr(0, colon))
        if (!std::isalnum(uchar(c)) && c != '+' && c != '-' && c != '.')
            return false;
    return !(colon + 1 < text.size() && std::isdigit(uchar(text[colon + 1])));
}

// The user's home folder; empty when it cannot be told.
std::string homeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return {};
}

// "~/page.html" as the shell has it. xdg-open expands nothing: it would look for a folder
// named "~" in the current one and open nothing. "~user/" is left as it is.
std::string expandHome(const std::string& text)
{
    if (text != "~" && !text.starts_with("~/"))
        return text;
    const std::string home = homeFolder();
    return home.empty() ? text : home + text.substr(1);
}

}  // namespace

std::string documentOrAddress(const std::string& typed)
{
    const std::string text = expandHome(typed);
    // xdg-open takes a text without a scheme for a file, and a missing file ends it without a
    // word: "www.example.org" would open nothing. What names no file and does not read as a
    // path is a web address, as a browser's address bar has it.
    if (hasScheme(text) || text.empty() || text.front() == '/' || text.front() == '.'
        || text.front() == '~')
        return text;
    std::error_code ec;
    if (std::filesystem::exists(text, ec))
        return text;
    return "http://" + text;
}

unsigned LinuxServices::WinExec(const std::string& cmdLine, int, std::string* reason)
{
    const std::optional<std::vector<std::string>> words = splitCommandLine(cmdLine);
    if (!words || words->empty()) {
        if (reason)
            *reason = !words ? "the command line ends inside quotes or after a lone backslash"
                             : "the command line is empty";
        return kFileNotFound;
    }
    const int error = spawnDetached(*words);
    if (error != 0 && reason)
        *reason = std::strerror(error);
    switch (error) {
    case 0:
        return kStarted;
    case ENOTDIR:
        return kPathNotFound;
    case ENOEXEC:
        return kBadFormat;
    default:
        return kFileNotFound;
    }
}

// Starts argv in a session of its own, so that it outlives this program and does not share
// its terminal signals. The reaper waits for it, so it never lingers as a zombie.
int LinuxServices::spawnDetached(const std::vector<std::string>& words)
{
    std::vector<char*> argv;
    for (const std::string& w : words)
        argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    // The child starts with no blocked and no ignored signals, whatever this program uses.
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0)
        return rc;
    m_reaper.adopt(pid);
    return 0;
}

bool LinuxServices::ShellExecute(const std::string& file, int)
{
    // xdg-open reads an argument that begins with "-" as one of its options and takes no
    // "--". No address or absolute path begins with "-", so such a text can only name a
    // file in the current folder: "./" says so and keeps it an operand.
    const std::string target = documentOrAddress(file);
    const std::string operand = target.starts_with('-') ? "./" + target : target;
    return spawnDetached({"xdg-open", operand}) == 0;
}

}  // namespace dwell
