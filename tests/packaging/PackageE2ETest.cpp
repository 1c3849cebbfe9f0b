// The Debian package, built from this build as a user would build it (cpack), unpacked into
// a temporary root: its checkers accept it, and the unpacked programs keep their settings
// per user, starting from the installed defaults that they never change.

#include "base/Messages.h"
#include "packaging/RunToEnd.h"
#include "settings/Settings.h"
#include "support/XSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace dwell::test {
namespace {

namespace fs = std::filesystem;

// The package and the tree it unpacks to, made once for every test here.
struct Package {
    fs::path folder;  // removed at the end
    fs::path deb;
    fs::path root;

    fs::path bin(const std::string& program) const { return root / "usr/bin" / program; }
    fs::path systemDefaults() const { return root / "usr/share/dwellpad/setting.ini"; }
};

Package* g_package = nullptr;
std::string g_packageError;

class PackageEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "dwell-package-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            g_packageError = "cannot make a temporary folder";
            return;
        }
        m_package.folder = pattern;
        const Finished built = runJoined({"cpack", "-G", "DEB", "--config",
                                          std::string(DWELL_BUILD_DIR) + "/CPackConfig.cmake", "-B",
                                          (m_package.folder / "out").string()});
        for (const auto& entry : fs::directory_iterator(m_package.folder / "out"))
            if (entry.path().extension() == ".deb")
                m_package.deb = entry.path();
        if (built.exitCode() != 0 || m_package.deb.empty()) {
            g_packageError = "cpack made no package:\n" + built.output;
            return;
        }
        m_package.root = m_package.folder / "root";
        const Finished unpacked =
            runJoined({"dpkg-deb", "-x", m_package.deb.string(), m_package.root.string()});
        if (unpacked.exitCode() != 0) {
            g_packageError = "dpkg-deb -x failed:\n" + unpacked.output;
            return;
        }
        g_package = &m_package;
    }
    void TearDown() override
    {
        g_package = nullptr;
        std::error_code ec;
        if (!m_package.folder.empty())
            fs::remove_all(m_package.folder, ec);
    }

private:
    Package m_package;
};

const ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new PackageEnvironment);

const Package& package()
{
    if (!g_package)
        throw std::runtime_error(g_packageError);
    return *g_package;
}

TEST(Package, HoldsTheProgramsTheirHelperAndTheirDesktopFiles)
{
    const Package& p = package();
    std::vector<fs::path> files = {
        "usr/bin/tapdeck",
        "usr/bin/clickdeck",
        "usr/share/dwellpad/setting.ini",
        "usr/share/applications/org.dwellpad.tapdeck.desktop",
        "usr/share/applications/org.dwellpad.clickdeck.desktop",
        "usr/share/metainfo/org.dwellpad.tapdeck.metainfo.xml",
        "usr/share/metainfo/org.dwellpad.clickdeck.metainfo.xml",
        "usr/share/icons/hicolor/scalable/apps/org.dwellpad.tapdeck.svg",
        "usr/share/icons/hicolor/16x16/apps/org.dwellpad.tapdeck.png",
        "usr/share/icons/hicolor/256x256/apps/org.dwellpad.clickdeck.png",
        "usr/share/man/man1/tapdeck.1.gz",
        "usr/share/man/man1/clickdeck.1.gz",
        "usr/share/doc/dwellpad/copyright",
        "usr/share/doc/dwellpad/changelog.gz",
    };
    // The private helper comes along wherever the build makes it.
    if (fs::exists(XSession::binDir() + "/deckguard")) {
        files.push_back("usr/libexec/dwellpad/deckguard");
        files.push_back("usr/share/applications/org.dwellpad.deckguard.desktop");
    }
    for (const fs::path& file : files)
        EXPECT_TRUE(fs::is_regular_file(p.root / file)) << file;
    // No setting.ini ships next to the programs: that would make every user share one.
    EXPECT_FALSE(fs::exists(p.root / "usr/bin/setting.ini"));
}

struct CheckRow {
    const char* name;
    std::vector<std::string> argv;
};

TEST(Package, LintianAppstreamAndDesktopFileValidateAcceptIt)
{
    const Package& p = package();
    const std::string apps = (p.root / "usr/share/applications").string();
    const std::string meta = (p.root / "usr/share/metainfo").string();
    const CheckRow rows[] = {
        {"lintian", {"lintian", "--fail-on", "error", "--tag-display-limit", "0", p.deb.string()}},
        {"appstreamcli",
         {"appstreamcli", "validate", "--no-net", meta + "/org.dwellpad.tapdeck.metainfo.xml",
          meta + "/org.dwellpad.clickdeck.metainfo.xml"}},
        {"desktop-file-validate",
         {"desktop-file-validate", apps + "/org.dwellpad.tapdeck.desktop",
          apps + "/org.dwellpad.clickdeck.desktop", apps + "/org.dwellpad.deckguard.desktop"}},
    };
    for (const CheckRow& row : rows) {
        SCOPED_TRACE(row.name);
        const Finished done = runJoined(row.argv);
        EXPECT_EQ(done.exitCode(), 0) << done.output;
        // What a checker still says (warnings, notes) is shown, so that it is seen.
        std::cout << "== " << row.name << " (exit " << done.exitCode() << ")\n" << done.output;
    }
}

class UnpackedPrograms : public ::testing::Test {
protected:
    UnpackedPrograms() : home(session.tempDir() + "/home") {}

    // A home of its own: the settings of the user running the test stay out of it.
    std::map<std::string, std::string> privateHome() const
    {
        return {{"HOME", home}, {"XDG_CONFIG_HOME", home + "/.config"}};
    }
    std::string userSettings() const { return home + "/.config/dwellpad/setting.ini"; }

    XSession session;
    std::string home;
};

TEST_F(UnpackedPrograms, TapdecksStepperChangesTheUsersCopyAndNeverTheInstalledDefaults)
{
    const Package& p = package();
    const std::string defaults = readFile(p.systemDefaults().string());
    ASSERT_NE(Settings(p.systemDefaults().string()).readInteger("Keyboard", "Delay Click", 0), 0)
        << "the installed defaults name a delay";

    session.spawn({p.bin("tapdeck").string()}, privateHome());
    session.waitForWindow("Main");
    // The first start made the user's copy of the defaults.
    ASSERT_EQ(readFile(userSettings()), defaults);

    // As a user may: a long delay by hand, so that nothing here acts by resting. The
    // panels read it each time they are shown.
    Settings(userSettings()).writeInteger("Keyboard", "Delay Click", 10);
    session.click("Main", "BtnKNumpad");
    session.click("FormKNumPad", "BtnDownTime");
    waitUntil("the stepper's 9 in " + userSettings(), [&] {
        return Settings(userSettings()).readInteger("Keyboard", "Delay Click", 0) == 9;
    });

    EXPECT_EQ(readFile(p.systemDefaults().string()), defaults);
    EXPECT_FALSE(fs::exists(p.root / "usr/bin/setting.ini"));
}

TEST_F(UnpackedPrograms, ClickdeckTakesTheSameUsersFile)
{
    const Package& p = package();
    session.spawn({p.bin("clickdeck").string()}, privateHome());
    session.waitForWindow("Mouse");
    EXPECT_EQ(readFile(userSettings()), readFile(p.systemDefaults().string()));
    EXPECT_FALSE(fs::exists(p.root / "usr/bin/setting.ini"));
}

// A portable copy (no installed defaults beside it) in a folder that nobody may write, a
// read-only mount even for root: the programs take the user's file, make its folder at
// start, and the first change lands there with no error box.
TEST_F(UnpackedPrograms, AReadOnlyPortableCopyKeepsAStepperChangeInTheUsersFile)
{
    const Package& p = package();
    const fs::path portable = fs::path(session.tempDir()) / "portable";
    fs::create_directory(portable);
    fs::copy_file(p.bin("tapdeck"), portable / "tapdeck");
    fs::copy_file(p.root / "usr/libexec/dwellpad/deckguard", portable / "deckguard");

    // The folder is mounted read-only in a mount namespace of the program's own, which goes
    // with it; sh gets the folder as its $0, never as text of its script.
    const std::vector<std::string> readOnly = {
        "unshare",        "--mount", "--",
        "/bin/sh",        "-c",      "mount -o bind,ro \"$0\" \"$0\" && exec \"$@\"",
        portable.string()};
    std::vector<std::string> probe = readOnly;
    probe.insert(probe.end(), {"/bin/sh", "-c", "! touch \"$0/probe\"", portable.string()});
    const Finished probed = runJoined(probe);
    if (probed.exitCode() != 0)
        GTEST_SKIP() << "this machine does not let the test mount the copy read-only (unshare "
                        "--mount and mount -o bind,ro need root or CAP_SYS_ADMIN): "
                     << probed.output;

    std::vector<std::string> argv = readOnly;
    argv.push_back((portable / "tapdeck").string());
    session.spawn(argv, privateHome());
    session.waitForWindow("Main");
    const fs::path folder = fs::path(userSettings()).parent_path();
    ASSERT_TRUE(fs::is_directory(folder)) << "the user's folder is made at start";
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(userSettings())) << "no defaults to copy: nothing is made yet";

    session.click("Main", "BtnKNumpad");
    session.click("FormKNumPad", "btnUpTime");
    waitUntil("the stepper's 6 in " + userSettings(), [&] {
        return Settings(userSettings()).readInteger("Keyboard", "Delay Click", 0) == 6;
    });
    EXPECT_FALSE(session.findWindow(kAppTitle).has_value()) << "an error box is open";
    EXPECT_FALSE(fs::exists(portable / "setting.ini"));
}

}  // namespace

// KWin grants fake input on Wayland only to a program that an installed desktop entry names
// by its full path and that asks for it: each entry names the unpacked program's place.
TEST(Package, DesktopEntriesNameTheirProgramsByFullPathAndAskForFakeInput)
{
    const Package& p = package();
    std::vector<std::pair<std::string, std::string>> entries = {
        {"org.dwellpad.tapdeck.desktop", "/usr/bin/tapdeck"},
        {"org.dwellpad.clickdeck.desktop", "/usr/bin/clickdeck"},
    };
    if (fs::exists(XSession::binDir() + "/deckguard"))
        entries.emplace_back("org.dwellpad.deckguard.desktop", "/usr/libexec/dwellpad/deckguard");
    for (const auto& [entry, program] : entries) {
        SCOPED_TRACE(entry);
        const std::string text = readFile((p.root / "usr/share/applications" / entry).string());
        EXPECT_NE(text.find("\nExec=" + program + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\nX-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n"),
                  std::string::npos)
            << text;
        EXPECT_TRUE(fs::is_regular_file(p.root / program.substr(1)));
    }
}

}  // namespace dwell::test
