// --help and --version of both programs: they print and end with 0 without any display;
// every other argument is ignored as before, so without a display the program starts, fails
// for want of one and says so.

#include "packaging/RunToEnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dwell::test {
namespace {

// No display of any kind: what the programs print must not need one.
const std::map<std::string, std::string> kNoDisplay = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};

struct Row {
    const char* name;
    const char* program;
    std::vector<std::string> args;
    int exitCode;
    // The first line of what the program prints.
    std::string firstLine;
};

TEST(CommandLine, HelpAndVersionPrintAndEndWithoutADisplayAndOtherArgumentsAreIgnored)
{
    const std::string version = std::string("(Dwellpad) ") + DWELL_VERSION;
    const Row rows[] = {
        {"tapdeck --help",
         "tapdeck",
         {"--help"},
         0,
         "Usage: tapdeck [--help | --version | --verbose]"},
        {"tapdeck -h", "tapdeck", {"-h"}, 0, "Usage: tapdeck [--help | --version | --verbose]"},
        {"tapdeck --version", "tapdeck", {"--version"}, 0, "tapdeck " + version},
        {"clickdeck --help",
         "clickdeck",
         {"--help"},
         0,
         "Usage: clickdeck [--help | --version | --verbose]"},
        {"clickdeck --version", "clickdeck", {"--version"}, 0, "clickdeck " + version},
        {"the first of the two wins", "tapdeck", {"--version", "--help"}, 0, "tapdeck " + version},
        {"after ignored arguments",
         "clickdeck",
         {"-x", "file", "--version"},
         0,
         "clickdeck " + version},
        {"tapdeck ignores others", "tapdeck", {"--verbose", "-v"}, 1, "tapdeck: "},
        {"clickdeck ignores others", "clickdeck", {"--helpful"}, 1, "clickdeck: "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> argv = {std::string(DWELL_TEST_BIN_DIR) + "/" + row.program};
        argv.insert(argv.end(), row.args.begin(), row.args.end());
        const Finished done = runJoined(argv, kNoDisplay);
        EXPECT_EQ(done.exitCode(), row.exitCode) << done.output;
        const std::string first = done.output.substr(0, done.output.find('\n'));
        if (row.exitCode == 0)
            EXPECT_EQ(first, row.firstLine);
        else
            EXPECT_EQ(first.substr(0, row.firstLine.size()), row.firstLine) << done.output;
    }
}

TEST(CommandLine, HelpNamesTheSettingsFileAndTheManualPage)
{
    for (const char* program : {"tapdeck", "clickdeck"}) {
        SCOPED_TRACE(program);
        const Finished done =
            runJoined({std::string(DWELL_TEST_BIN_DIR) + "/" + program, "--help"}, kNoDisplay);
        EXPECT_NE(done.output.find("~/.config/dwellpad/setting.ini"), std::string::npos);
        EXPECT_NE(done.output.find(std::string("See ") + program + "(1)."), std::string::npos);
    }
}

}  // namespace
}  // namespace dwell::test
