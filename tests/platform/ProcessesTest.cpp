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

TEST(X11Processes, ShellExecuteHandsTheTextToTheDefaultHandler)
{
    Desktop desk;
    const std::string dir = desk.session.tempDir();
    const std::string data = dir + "/data", config = dir + "/config";
    std::filesystem::create_directories(data + "/applications");
    std::filesystem::create_directories(config);
    writeScript(dir + "/handler", "printf '%s' \"$1\" > \"$(dirname \"$0\")/opened.tmp\"\n"
                                  "mv \"$(dirname \"$0\")/opened.tmp\" \"$(dirname \"$0\")/opened\"\n");
    std::ofstream(data + "/applications/dwell-test-browser.desktop")
        << "[Desktop Entry]\nType=Application\nName=Test browser\nExec=" << dir
        << "/handler %u\nMimeType=x-scheme-handler/http;\n";
    std::ofstream(config + "/mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/http=dwell-test-browser.desktop\n";
    const ScopedEnv dataHome("XDG_DATA_HOME", data), configHome("XDG_CONFIG_HOME", config),
        display("DISPLAY", desk.session.display()), browser("BROWSER", std::nullopt);

    const std::string address = "http://example.invalid/a b?q=1&r=$(id);s=`id`";
    EXPECT_TRUE(desk.platform->ShellExecute(address, SW_HIDE));

    ASSERT_TRUE(XSession::waitFor([&] { return std::filesystem::exists(dir + "/opened"); }));
    EXPECT_EQ(XSession::readFile(dir + "/opened"), address);
}

}  // namespace
}  // namespace dwell::test
