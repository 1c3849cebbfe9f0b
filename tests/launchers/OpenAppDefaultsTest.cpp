// scripts/openapp-defaults.sh on a machine of the test's own making: desktop entries,
// default handlers, a Debian alternative and programs on the PATH, all in a temporary
// folder. It fills the launcher's missing keys from them, keeps every line the user wrote,
// and a second run changes nothing.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace dwell {
namespace {

namespace fs = std::filesystem;

struct Entry {
    const char* file;  // under applications/
    const char* body;  // the lines after [Desktop Entry]
};

// clang-format off
const Entry kUserEntries[] = {
    // Skipped: hidden, listed nowhere, an image viewer.
    {"aaa-hidden-paint.desktop",   "Type=Application\nName=Paint\nExec=test-paint --hidden\nCategories=Graphics;RasterGraphics;\nHidden=true\n"},
    {"aab-nodisplay-paint.desktop","Type=Application\nName=Paint\nExec=test-paint --nodisplay\nCategories=Graphics;RasterGraphics;\nNoDisplay=true\n"},
    {"aac-viewer.desktop",         "Type=Application\nName=Image Paint Viewer\nExec=test-viewer %f\nCategories=Graphics;RasterGraphics;Viewer;\n"},
    // The user's own entry wins over the system's of the same name.
    {"test-paint.desktop",         "Type=Application\nName=Test Paint\nExec=test-paint %U\nCategories=Graphics;2DGraphics;RasterGraphics;\n"},
    // A handler need not be listed in menus.
    {"test-browser.desktop",       "Type=Application\nName=Browser\nExec=test-browser %u\nNoDisplay=true\nMimeType=x-scheme-handler/https;\n"},
    {"test-files.desktop",         "Type=Application\nName=Files\nExec=test-files --open %F\nCategories=System;FileManager;\nMimeType=inode/directory;\n"},
};
const Entry kSystemEntries[] = {
    {"test-paint.desktop",         "Type=Application\nName=Test Paint\nExec=test-paint --system\nCategories=Graphics;RasterGraphics;\n"},
    // Beaten by the Debian alternative.
    {"aaa-term.desktop",           "Type=Application\nName=Term\nExec=test-term\nCategories=System;TerminalEmulator;\n"},
    // Beaten by the default handler.
    {"aaa-browser.desktop",        "Type=Application\nName=Web\nExec=test-web\nCategories=Network;WebBrowser;\n"},
    // The default for text/plain runs in a terminal: the text editors by category follow.
    {"test-vi.desktop",            "Type=Application\nName=Vi\nExec=test-vi %F\nTerminal=true\nCategories=Utility;TextEditor;\nMimeType=text/plain;\n"},
    {"test-editor.desktop",        "Type=Application\nName=Editor\nExec=test-editor %F\nCategories=Utility;TextEditor;\n"},
    // Card games: each game by its name, FreeCell by the card games there are.
    {"aaa-poker.desktop",          "Type=Application\nName=Poker\nExec=test-poker\nCategories=Game;CardGame;\n"},
    {"test-hearts.desktop",        "Type=Application\nName=Hearts\nExec=test-hearts\nCategories=Game;CardGame;\n"},
    {"test-sol.desktop",           "Type=Application\nName=Solitaire\nExec=\"test-sol\" --klondike\nCategories=Game;CardGame;\n"},
    // Mines: not a game of another name, not one whose TryExec or program is missing.
    {"aaa-minetest.desktop",       "Type=Application\nName=Minetest\nExec=test-poker\nCategories=Game;\n"},
    {"aab-mines-tryexec.desktop",  "Type=Application\nName=Mines\nTryExec=no-such-program\nExec=test-mines --try\nCategories=Game;LogicGame;\n"},
    {"aac-mines-missing.desktop",  "Type=Application\nName=Mines\nExec=no-such-mines\nCategories=Game;LogicGame;\n"},
    {"kde/test-mines.desktop",     "Type=Application\nName=Mines\nExec=test-mines\nCategories=Game;LogicGame;\n"},
    // A spreadsheet, though the user's own empty line for it stays.
    {"test-sheet.desktop",         "Type=Application\nName=Sheet\nExec=test-sheet\nCategories=Office;Spreadsheet;\n"},
};
// clang-format on

const char* const kPrograms[] = {"test-paint", "test-viewer",        "test-browser", "test-files",
                                 "test-term",  "test-web",           "test-vi",      "test-editor",
                                 "test-poker", "test-hearts",        "test-sol",     "test-mines",
                                 "test-sheet", "x-terminal-emulator"};

const char* const kUserFile = "[Keyboard]\n"
                              "Delay Click=3\n"
                              "; my own launcher\n"
                              "[OpenProgram]\n"
                              "Calculator=my-calc --big\n"
                              "EXCEL=\n"
                              "[MouseSetting]\n"
                              "Delay=4\n";

class OpenAppDefaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path().toStdString();
        for (const Entry& e : kUserEntries)
            write(root + "/user/applications/" + e.file, std::string("[Desktop Entry]\n") + e.body);
        for (const Entry& e : kSystemEntries)
            write(root + "/system/applications/" + e.file,
                  std::string("[Desktop Entry]\n") + e.body);
        for (const char* program : kPrograms) {
            write(root + "/path/" + program, "#!/bin/sh\nexit 0\n");
            fs::permissions(root + "/path/" + program, fs::perms::owner_all);
        }
        write(root + "/config/mimeapps.list", "[Default Applications]\n"
                                              "x-scheme-handler/https=test-browser.desktop\n"
                                              "inode/directory=test-files.desktop\n"
                                              "text/plain=test-vi.desktop\n");
        fs::create_directories(root + "/alternatives");
        fs::create_symlink("/bin/true", root + "/alternatives/x-terminal-emulator");
        fs::create_directories(root + "/programs");
        fs::create_symlink(DWELL_OPENAPP_DEFAULTS, root + "/programs/openapp-defaults");
        write(settingsPath(), kUserFile);
    }

    static void write(const std::string& path, const std::string& text)
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << text;
    }
    std::string settingsPath() const { return root + "/programs/setting.ini"; }
    std::string settingsText() const
    {
        std::ifstream in(settingsPath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Runs the script in an environment of nothing but the test's folders; its output.
    std::string runScript()
    {
        const std::string out = root + "/out.txt";
        const std::string command =
            "env -i HOME='" + root + "' PATH='" + root + "/path:/usr/bin:/bin'" + " XDG_DATA_HOME='"
            + root + "/user' XDG_DATA_DIRS='" + root + "/system'" + " XDG_CONFIG_HOME='" + root
            + "/config' XDG_CONFIG_DIRS='" + root + "/none'" + " DWELLPAD_ALTERNATIVES_DIR='" + root
            + "/alternatives'" + " bash '" DWELL_OPENAPP_SCRIPT "' '" + root + "/programs' > '"
            + out + "' 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(status, 0) << text.str();
        return text.str();
    }

    QTemporaryDir dir;
    std::string root;
};

TEST_F(OpenAppDefaults, FillsTheMissingKeysFromTheMachineAndKeepsTheUsersLines)
{
    runScript();
    EXPECT_EQ(settingsText(), "[Keyboard]\n"
                              "Delay Click=3\n"
                              "; my own launcher\n"
                              "[OpenProgram]\n"
                              "Calculator=my-calc --big\n"
                              "EXCEL=\n"
                              "dos=x-terminal-emulator\n"
                              "we=test-files --open\n"
                              "notepad=test-editor\n"
                              "paint=test-paint\n"
                              "ie=test-browser\n"
                              "solitaire=\"test-sol\" --klondike\n"
                              "minesweeper=test-mines\n"
                              "heart=test-hearts\n"
                              "freecell=\"test-sol\" --klondike\n"
                              "[MouseSetting]\n"
                              "Delay=4\n");
}

TEST_F(OpenAppDefaults, ASecondRunWritesNothing)
{
    runScript();
    const std::string first = settingsText();
    EXPECT_EQ(runScript(), "") << "it reports every key it writes";
    EXPECT_EQ(settingsText(), first);
}

TEST_F(OpenAppDefaults, WithoutASettingsFileItWritesOnlyWhatItFound)
{
    fs::remove(settingsPath());
    fs::remove_all(root + "/user");
    fs::remove_all(root + "/system");
    runScript();
    // The alternative is all this machine has: every other button stays without a line.
    EXPECT_EQ(settingsText(), "[openprogram]\ndos=x-terminal-emulator\n");
}

}  // namespace
}  // namespace dwell
