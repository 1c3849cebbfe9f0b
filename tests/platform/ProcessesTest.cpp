// Programs start from a command line without a shell; documents open with the desktop's
// default handler.

#include "Desktop.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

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

TEST(X11Processes, WinExecPassesShellCharactersLiterallyAndReapsTheChild)
{
    Desktop desk;
    const std::string dir = desk.session.tempDir();
    // The program's own name has a blank in it, so the line needs quotes.
    writeScript(dir + "/print args",
                "out=\"$(dirname \"$0\")/args.txt\"\n"
                "{ echo $$; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > \"$out.tmp\"\n"
                "mv \"$out.tmp\" \"$out\"\n");
    const std::string line = "'" + dir + "/print args' \"two  words\" ; $(touch " + dir +
                             "/pwned) * `id` it\\'s $HOME";

    EXPECT_EQ(desk.platform->WinExec(line, SW_SHOW), 33u);

    const std::string file = dir + "/args.txt";
    ASSERT_TRUE(XSession::waitFor([&] { return std::filesystem::exists(file); }));
    const std::string out = XSession::readFile(file);
    const std::string args = out.substr(out.find('\n') + 1);
    EXPECT_EQ(args, "[two  words]\n[;]\n[$(touch]\n[" + dir +
                        "/pwned)]\n[*]\n[`id`]\n[it's]\n[$HOME]\n");
    EXPECT_FALSE(std::filesystem::exists(dir + "/pwned"));
    const pid_t child = std::stoi(out.substr(0, out.find('\n')));
    EXPECT_TRUE(XSession::waitFor([&] { return reaped(child); }));
}

TEST(X11Processes, WinExecAnswersFileNotFound)
{
    Desktop desk;
    struct Row {
        const char* name;
        std::string line;
    };
    const Row rows[] = {
        {"missing program", "dwell-no-such-program --x"},
        {"missing path", desk.path("nowhere/prog")},
        {"empty line", ""},
        {"unclosed quote", "'xterm"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(desk.platform->WinExec(row.line, SW_SHOW), 2u);
    }
}

// A private default handler for mimeType, which writes the argument it was started with to
// <dir>/opened. xdg-open chooses it for as long as this object lives.
struct DefaultHandler {
    DefaultHandler(const Desktop& desk, const std::string& mimeType)
        : dir(desk.session.tempDir()),
          dataHome("XDG_DATA_HOME", dir + "/data"),
          configHome("XDG_CONFIG_HOME", dir + "/config"),
          display("DISPLAY", desk.session.display()),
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
        std::ofstream(dir + "/config/mimeapps.list")
            << "[Default Applications]\n" << mimeType << "=dwell-test-handler.desktop\n";
    }

    // What the handler was given; empty when it has not run (yet).
    std::string waitForOpened() const
    {
        XSession::waitFor([&] { return std::filesystem::exists(dir + "/opened"); });
        return XSession::readFile(dir + "/opened");
    }

    std::string dir;
    ScopedEnv dataHome, configHome, display, browser;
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

TEST(X11Processes, ShellExecuteHandsTheTextToTheDefaultHandler)
{
    Desktop desk;
    const DefaultHandler handler(desk, "x-scheme-handler/http");

    const std::string address = "http://example.invalid/a b?q=1&r=$(id);s=`id`";
    EXPECT_TRUE(desk.platform->ShellExecute(address, SW_HIDE));

    EXPECT_EQ(handler.waitForOpened(), address);
}

// xdg-open reads an argument that begins with "-" as one of its options ("--help" prints
// its usage, anything else is refused), so such a text never reached a handler. It names a
// file in the current folder, as it would for the system's document opener.
TEST(X11Processes, ShellExecuteOpensATextStartingWithADashAsAFileNotAnOption)
{
    Desktop desk;
    const DefaultHandler handler(desk, "text/plain");
    const ScopedCurrentDir inDir(handler.dir);
    for (const char* name : {"--help", "-notes.txt"}) {
        SCOPED_TRACE(name);
        std::filesystem::remove(handler.dir + "/opened");
        std::ofstream(handler.dir + "/" + name) << "plain text\n";

        EXPECT_TRUE(desk.platform->ShellExecute(name, SW_HIDE));

        const std::string opened = handler.waitForOpened();
        ASSERT_FALSE(opened.empty()) << "no handler ran";
        std::error_code ec;
        EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::path(handler.dir) / opened,
                                                handler.dir + "/" + name, ec))
            << opened;
    }
}

}  // namespace
}  // namespace dwell::test
