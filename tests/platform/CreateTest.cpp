// Without a display, or without the XTest extension, there is no Platform, and the message
// says what to do.

#include "Desktop.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace dwell {
namespace {

TEST(X11PlatformCreation, NoDisplayGivesAMessageSayingWhatToDo)
{
    struct Row {
        const char* name;
        const char* display;
        const char* says;
    };
    const Row rows[] = {
        {"DISPLAY not set", "", "DISPLAY is not set"},
        {"no server there", ":4097", "Cannot open the X display :4097"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const test::ScopedEnv display("DISPLAY", std::nullopt);
        std::string error;
        EXPECT_EQ(createX11Platform(row.display, error), nullptr);
        EXPECT_NE(error.find(row.says), std::string::npos) << error;
    }
}

// An Xvfb of the test's own, started without XTest.
class XvfbWithoutXTest {
public:
    XvfbWithoutXTest()
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], fds[1]);
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",      "-displayfd", fd.c_str(), "-extension", "XTEST",
                              "-nolisten", "tcp",        "-noreset", nullptr};
        if (posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (m_pid > 0 && number.find('\n') == std::string::npos && poll(&p, 1, 15000) > 0) {
            char buf[16];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0)
                break;
            number.append(buf, static_cast<size_t>(n));
        }
        close(fds[0]);
        if (number.find('\n') != std::string::npos)
            m_display = ":" + number.substr(0, number.find('\n'));
    }
    ~XvfbWithoutXTest()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status;
            waitpid(m_pid, &status, 0);
        }
    }
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

TEST(X11PlatformCreation, NoXTestGivesAMessageSayingWhatToDo)
{
    XvfbWithoutXTest server;
    ASSERT_FALSE(server.display().empty());
    std::string error;
    EXPECT_EQ(createX11Platform(server.display(), error), nullptr);
    EXPECT_EQ(error, "XTest extension missing: keys cannot be sent; start the X server with XTEST");
}

}  // namespace
}  // namespace dwell
