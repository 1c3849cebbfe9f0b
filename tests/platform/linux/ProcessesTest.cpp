// Programs start from a command line without a shell, documents open with the desktop's
// default handler, and every started program is reaped when it ends, without a thread of
// its own. No display is needed for any of it.

#include "Sandbox.h"

#include "platform/linux/LinuxServices.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace dwell::test {
namespace {

void writeScript(const std::string& path, const std::string& body)
{
    std::ofstream(path) << "#!/bin/sh\n" << body;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

bool reaped(pid_t pid)
{
    // A zombie keeps its /proc entry until its parent waits for it.
    return !std::filesystem::exists("/proc/" + std::to_string(pid));
}

// The children of this process as /proc shows them now.
struct Children {
    int running = 0;
    int zombies = 0;
};

Children childrenOfThisProcess()
{
    Children children;
    const pid_t self = getpid();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0])))
            continue;
        // "pid (comm) state ppid ...": comm may hold blanks and parentheses, the last ')'
        // ends it.
        const std::string stat = readFile(entry.path().string() + "/stat");
        const size_t end = stat.rfind(')');
        if (end == std::string::npos || end + 4 >= stat.size())
            continue;
        const char state = stat[end + 2];
        if (std::atoi(stat.c_str() + end + 4) != self)
            continue;
        if (state == 'Z')
            ++children.zombies;
        else
            ++children.running;
    }
    return children;
}

int threadsOfThisProcess()
{
    int threads = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/task"))
        ++threads;
    return threads;
}

TEST(LinuxProcesses, WinExecPassesShellCharactersLiterallyAndReapsTheChild)
{
    Sandbox sandbox;
    LinuxServices services;
    const std::string dir = sandbox.dir();
    // The program's own name has a blank in it, so the line needs quotes.
    writeScript(dir + "/print args",
                "out=\"$(dirname \"$0\")/args.txt\"\n"
                "{ echo $$; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > \"$out.tmp\"\n"
                "mv \"$out.tmp\" \"$out\"\n");
    const std::string line =
        "'" + dir + "/print args' \"two  words\" ; $(touch " + dir + "/pwned) * `id` it\\'s $HOME";

    EXPECT_EQ(services.WinExec(line, SW_SHOW), 33u);

    const std::string file = dir + "/args.txt";
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(file); })) << "the program never ran";
    const std::string out = readFile(file);
    const std::string args = out.substr(out.find('\n') + 1);
    EXPECT_EQ(args,
              "[two  words]\n[;]\n[$(touch]\n[" + dir + "/pwned)]\n[*]\n[`id`]\n[it's]\n[$HOME]\n");
    EXPECT_FALSE(std::filesystem::exists(dir + "/pwned"));
    const pid_t child = std::stoi(out.substr(0, out.find('\n')));
    EXPECT_TRUE(waitFor([&] { return reaped(child); })) << "the ended program was not reaped";
}

// Each failure answers as WinExec does and says why: the system's words for a start that
// the system refused, our own for a line that names no program.
TEST(LinuxProcesses, WinExecAnswersFileNotFoundAndSaysWhy)
{
    Sandbox sandbox;
    LinuxServices services;
    writeScript(sandbox.path("not executable"), "exit 0\n");
    std::filesystem::permissions(sandbox.path("not executable"),
                                 std::filesystem::perms::owner_read);
    struct Row {
        const char* name;
        std::string line;
        const char* reason;
    };
    const Row rows[] = {
        // clang-format off
        {"missing program", "dwell-no-such-program --x",          "No such file or directory"},
        {"missing path",    sandbox.path("nowhere/prog"),          "No such file or directory"},
        {"not executable",  "'" + sandbox.path("not executable") + "'", "Permission denied"},
        {"empty line",      "",                                    "the command line is empty"},
        {"unclosed quote",  "'xterm",
         "the command line ends inside quotes or after a lone backslash"},
        // clang-format on
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string reason;
        EXPECT_EQ(services.WinExec(row.line, SW_SHOW, &reason), 2u);
        EXPECT_EQ(reason, row.reason);
    }
}

// Many programs started in a row, each alive until the test lets them go: one thread waits
// for all of them, and once they have ended none is left a zombie and the thread is gone.
TEST(LinuxProcesses, StartedProgramsLeaveNoZombieAndNoThreadPerProgram)
{
    constexpr int kPrograms = 200;
    LinuxServices services;
    const int threadsBefore = threadsOfThisProcess();
    ASSERT_EQ(childrenOfThisProcess().zombies, 0);
    // Each program reads a pipe whose only writer is this test, so it runs until the test
    // closes that end. The read end is inherited; the write end is not.
    int gate[2];
    ASSERT_EQ(pipe2(gate, O_CLOEXEC), 0);
    ASSERT_EQ(fcntl(gate[0], F_SETFD, 0), 0);
    const std::string line = "cat /dev/fd/" + std::to_string(gate[0]);

    int mostThreads = threadsBefore;
    for (int i = 0; i < kPrograms; ++i) {
        ASSERT_EQ(services.WinExec(line, SW_HIDE), 33u) << "program " << i;
        mostThreads = std::max(mostThreads, threadsOfThisProcess());
    }
    EXPECT_EQ(childrenOfThisProcess().running, kPrograms);
    EXPECT_LE(mostThreads, threadsBefore + 1) << "more than one thread waits for the programs";

    close(gate[1]);
    close(gate[0]);
    EXPECT_TRUE(waitFor([] {
        const Children c = childrenOfThisProcess();
        return c.running == 0 && c.zombies == 0;
    })) << "still running: "
        << childrenOfThisProcess().running << ", zombies: " << childrenOfThisProcess().zombies;
    EXPECT_TRUE(waitFor([&] { return threadsOfThisProcess() == threadsBefore; }))
        << "threads: " << threadsOfThisProcess() << ", before: " << threadsBefore;
}

// Qt starts children of its own and waits for them itself: a started program's reaping must
// never take one of those.
TEST(LinuxProcesses, AChildStartedByOtherCodeIsNeverReaped)
{
    Sandbox sandbox;
    LinuxServices services;
    char truePath[] = "true";
    char* argv[] = {truePath, nullptr};
    pid_t other = -1;
    ASSERT_EQ(posix_spawnp(&other, "true", nullptr, nullptr, argv, environ), 0);
    ASSERT_TRUE(waitFor([&] {
        return readFile("/proc/" + std::to_string(other) + "/stat").find(") Z ")
               != std::string::npos;
    })) << "the other child did not end";

    writeScript(sandbox.path("note pid"),
                "cd \"$(dirname \"$0\")\" && echo $$ > pid.tmp && mv pid.tmp pid\n");
    ASSERT_EQ(services.WinExec("'" + sandbox.path("note pid") + "'", SW_HIDE), 33u);
    ASSERT_TRUE(waitFor([&] { return !readFile(sandbox.path("pid")).empty(); }));
    const pid_t started = std::stoi(readFile(sandbox.path("pid")));
    ASSERT_TRUE(waitFor([&] { return reaped(started); })) << "the started program was not reaped";

    int status = -1;
    EXPECT_EQ(waitpid(other, &status, WNOHANG), other) << "the other child was reaped by someone";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A private default handler for mimeType, which writes the argument it was started with to
// <dir>/opened. xdg-open chooses it for as long as this object lives.
struct DefaultHandler {
    DefaultHandler(const Sandbox& sandbox, const std::string& mimeType)
        : dir(sandbox.dir()),
          dataHome("XDG_DATA_HOME", dir + "/data"),
          configHome("XDG_CONFIG_HOME", dir + "/config"),
          // The generic desktop: xdg-open asks no desktop's own opener and probes no bus.
          desktop("XDG_CURRENT_DESKTOP", "X-Generic"),
          // xdg-open consults the desktop's handlers only when a display is named; it never
          // connects to it.
          display("DISPLAY", ":dwellpad-no-server"),
          browser("BROWSER", std::nullopt)
    {
        std::filesystem::create_directories(dir + "/data/applications");
        std::filesystem::create_directories(dir + "/config");
        writeScript(dir + "/handler",
                    "printf '%s' \"$1\" > \"$(dirname \"$0\")/opened.tmp\"\n"
                    "mv \"$(dirname \"$0\")/opened.tmp\" \"$(dirname \"$0\")/opened\"\n");
        std::ofstream(dir + "/data/applications/dwell-test-handler.desktop")
            << "[Desktop Entry]\nType=Application\nName=Test handler\nExec=" << dir
            << "/handler %u\nMimeType=" << mimeType << ";\n";
        std::ofstream(dir + "/config/mimeapps.list") << "[Default Applications]\n"
                                                     << mimeType << "=dwell-test-handler.desktop\n";
    }

    // What the handler was given; empty when it has not run (yet).
    std::string waitForOpened() const
    {
        waitFor([&] { return std::filesystem::exists(dir + "/opened"); });
        return readFile(dir + "/opened");
    }

    std::string dir;
    ScopedEnv dataHome, configHome, desktop, display, browser;
};

// Runs the test in dir, as the program runs in its own folder, and goes back afterwards.
class ScopedCurrentDir {
public:
    explicit ScopedCurrentDir(const std::string& dir) : m_old(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir);
    }
    ~ScopedCurrentDir() { std::filesystem::current_path(m_old); }
    ScopedCurrentDir(const ScopedCurrentDir&) = delete;
    ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;

private:
    std::filesystem::path m_old;
};

TEST(LinuxProcesses, ShellExecuteHandsTheTextToTheDefaultHandler)
{
    Sandbox sandbox;
    LinuxServices services;
    const DefaultHandler handler(sandbox, "x-scheme-handler/http");

    const std::string address = "http://example.invalid/a b?q=1&r=$(id);s=`id`";
    EXPECT_TRUE(services.ShellExecute(address, SW_HIDE));

    EXPECT_EQ(handler.waitForOpened(), address);
}

// xdg-open reads an argument that begins with "-" as one of its options ("--help" prints
// its usage, anything else is refused), so such a text never reached a handler. It names a
// file in the current folder, as it would for the system's document opener.
TEST(LinuxProcesses, ShellExecuteOpensATextStartingWithADashAsAFileNotAnOption)
{
    Sandbox sandbox;
    LinuxServices services;
    const DefaultHandler handler(sandbox, "text/plain");
    const ScopedCurrentDir inDir(handler.dir);
    for (const char* name : {"--help", "-notes.txt"}) {
        SCOPED_TRACE(name);
        std::filesystem::remove(handler.dir + "/opened");
        std::ofstream(handler.dir + "/" + name) << "plain text\n";

        EXPECT_TRUE(services.ShellExecute(name, SW_HIDE));

        const std::string opened = handler.waitForOpened();
        ASSERT_FALSE(opened.empty()) << "no handler ran";
        std::error_code ec;
        EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::path(handler.dir) / opened,
                                                handler.dir + "/" + name, ec))
            << opened;
    }
}

TEST(LinuxProcesses, ATextWithoutASchemeThatNamesNoFileIsAWebAddress)
{
    struct Row {
        const char* text;
        const char* opened;
    };
    const Row rows[] = {
        // clang-format off
        {"www.example.org",            "http://www.example.org"},
        {"example.org/a?b=1",          "http://example.org/a?b=1"},
        {"localhost:8080",             "http://localhost:8080"},
        {"-dash.example",              "http://-dash.example"},
        {"https://example.org",        "https://example.org"},
        {"mailto:someone@example.org", "mailto:someone@example.org"},
        {"file:///etc/hostname",       "file:///etc/hostname"},
        {"/no/such/file",              "/no/such/file"},
        {"./no-such-file",             "./no-such-file"},
        // The home folder as a shell has it, then decided as a path.
        {"~/notes.txt",                "/home/dwell-test/notes.txt"},
        {"~/no such file.html",        "/home/dwell-test/no such file.html"},
        {"~",                          "/home/dwell-test"},
        {"~someone/notes.txt",         "~someone/notes.txt"},
        {"notes~/x",                   "http://notes~/x"},
        {"notes.txt",                  "notes.txt"},  // exists in the test's folder
        // clang-format on
    };
    const ScopedEnv home("HOME", "/home/dwell-test");
    Sandbox sandbox;
    const std::string dir = sandbox.dir() + "/docs";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/notes.txt") << "plain text\n";
    const ScopedCurrentDir inDir(dir);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(documentOrAddress(row.text), row.opened);
    }
}

// The address reaches the desktop's web handler, not its file opener.
TEST(LinuxProcesses, ShellExecuteOpensASchemeLessAddressWithTheWebHandler)
{
    Sandbox sandbox;
    LinuxServices services;
    const DefaultHandler handler(sandbox, "x-scheme-handler/http");

    EXPECT_TRUE(services.ShellExecute("www.example.org", SW_HIDE));

    EXPECT_EQ(handler.waitForOpened(), "http://www.example.org");
}

}  // namespace
}  // namespace dwell::test
