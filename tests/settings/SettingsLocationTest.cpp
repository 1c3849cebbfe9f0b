// Where the settings file lives: next to the programs of a build folder or a portable copy,
// per user for an installed copy, first filled from the installed defaults and never
// replaced afterwards.

#include "settings/SettingsLocation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using dwell::SettingsFacts;
using dwell::SettingsPlace;

namespace {

struct PlaceRow {
    const char* name;
    SettingsFacts facts;
    SettingsPlace want;
};

TEST(SettingsLocation, ChoosesTheFileFromTheProgramsFolderAndTheUsersFolders)
{
    const PlaceRow rows[] = {
        // clang-format off
        {"build folder",
         {"/src/build/bin", true, false, "", "/home/ann"},
         {"/src/build/bin/setting.ini", ""}},
        {"read-only portable copy",
         {"/media/cd/dwellpad", false, false, "", "/home/ann"},
         {"/home/ann/.config/dwellpad/setting.ini", ""}},
        {"installed package",
         {"/usr/bin", false, true, "", "/home/ann"},
         {"/home/ann/.config/dwellpad/setting.ini", "/usr/share/dwellpad/setting.ini"}},
        {"installed where it could write (root, or a prefix of the user's)",
         {"/home/ann/.local/bin", true, true, "", "/home/ann"},
         {"/home/ann/.config/dwellpad/setting.ini", "/home/ann/.local/share/dwellpad/setting.ini"}},
        {"XDG_CONFIG_HOME set",
         {"/usr/bin", false, true, "/data/conf/", "/home/ann"},
         {"/data/conf/dwellpad/setting.ini", "/usr/share/dwellpad/setting.ini"}},
        {"relative XDG_CONFIG_HOME ignored",
         {"/usr/bin", false, true, "conf", "/home/ann"},
         {"/home/ann/.config/dwellpad/setting.ini", "/usr/share/dwellpad/setting.ini"}},
        {"no home at all",
         {"/usr/bin", false, true, "", ""},
         {"/usr/bin/setting.ini", ""}},
        // clang-format on
    };
    for (const PlaceRow& row : rows) {
        SCOPED_TRACE(row.name);
        const SettingsPlace place = dwell::chooseSettingsPlace(row.facts);
        EXPECT_EQ(place.path, row.want.path);
        EXPECT_EQ(place.seedFrom, row.want.seedFrom);
    }
}

TEST(SettingsLocation, InstalledDefaultsSitInTheShareFolderBesideTheProgramsFolder)
{
    EXPECT_EQ(dwell::systemDefaultSettings("/usr/bin"), "/usr/share/dwellpad/setting.ini");
    EXPECT_EQ(dwell::systemDefaultSettings("/opt/dp/bin/"), "/opt/dp/share/dwellpad/setting.ini");
}

class SettingsSeed : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "dwell-location-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        m_defaults = (m_root / "usr/share/dwellpad/setting.ini").string();
        fs::create_directories(m_root / "usr/share/dwellpad");
        fs::create_directories(m_root / "usr/bin");
        put(m_defaults, kDefaults);
        m_user = (m_root / "home/.config/dwellpad/setting.ini").string();
    }
    void TearDown() override { fs::remove_all(m_root); }

    static void put(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string contents(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    SettingsPlace place() const { return {m_user, m_defaults}; }

    static constexpr const char* kDefaults = "[openprogram]\ndos=x-terminal-emulator\n";
    fs::path m_root;
    std::string m_defaults;
    std::string m_user;
};

TEST_F(SettingsSeed, AMissingUserFileStartsAsACopyOfTheDefaultsInPrivateFolders)
{
    dwell::seedSettings(place());
    EXPECT_EQ(contents(m_user), kDefaults);
    EXPECT_EQ(contents(m_defaults), kDefaults);
    struct stat st;
    ASSERT_EQ(::stat((m_root / "home/.config/dwellpad").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Nothing but the copy is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_root / "home/.config/dwellpad"),
                            fs::directory_iterator()),
              1);
}

TEST_F(SettingsSeed, WhatTheUserHasIsNeverReplaced)
{
    struct Row {
        const char* name;
        void (*make)(const std::string& user);
    } rows[] = {
        {"a file of their own",
         [](const std::string& user) { put(user, "[Keyboard]\nDelay Click=3\n"); }},
        {"an empty file", [](const std::string& user) { put(user, ""); }},
        {"a dangling link",
         [](const std::string& user) { fs::create_symlink("elsewhere.ini", user); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(m_root / "home");
        fs::create_directories(fs::path(m_user).parent_path());
        row.make(m_user);
        const auto before = fs::symlink_status(m_user).type();
        const std::string text = fs::is_symlink(m_user) ? "" : contents(m_user);
        dwell::seedSettings(place());
        EXPECT_EQ(fs::symlink_status(m_user).type(), before);
        if (!fs::is_symlink(m_user)) {
            EXPECT_EQ(contents(m_user), text);
        }
    }
}

TEST_F(SettingsSeed, WithoutInstalledDefaultsNothingIsCreated)
{
    dwell::seedSettings({m_user, (m_root / "missing.ini").string()});
    dwell::seedSettings({m_user, ""});
    EXPECT_FALSE(fs::exists(m_root / "home"));
}

// A portable copy in a folder the user cannot write, with no installed defaults: the user's
// file is chosen, and its folder is made so that the first change can be written there.
TEST_F(SettingsSeed, TheUsersFolderIsMadeWheneverTheUsersFileIsChosen)
{
    SettingsFacts facts;
    facts.programFolder = (m_root / "opt/dwellpad").string();
    facts.programFolderWritable = false;
    facts.systemDefaultsInstalled = false;
    facts.home = (m_root / "home").string();
    const SettingsPlace chosen = dwell::chooseSettingsPlace(facts);
    ASSERT_EQ(chosen.path, m_user);
    dwell::seedSettings(chosen);
    struct stat st;
    ASSERT_EQ(::stat(fs::path(m_user).parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(fs::exists(m_user)) << "nothing to copy: the first write makes the file";
}

TEST_F(SettingsSeed, AnInstalledTreeIsRecognisedAndTheUsersFolderTaken)
{
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string keep = savedXdg ? savedXdg : "";
    ::setenv("XDG_CONFIG_HOME", (m_root / "home/.config").c_str(), 1);
    const SettingsFacts facts = dwell::settingsFactsFor((m_root / "usr/bin").string());
    if (savedXdg)
        ::setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");

    EXPECT_TRUE(facts.systemDefaultsInstalled);
    EXPECT_EQ(facts.xdgConfigHome, (m_root / "home/.config").string());
    const SettingsPlace chosen = dwell::chooseSettingsPlace(facts);
    EXPECT_EQ(chosen.path, m_user);
    EXPECT_EQ(chosen.seedFrom, m_defaults);

    // A build folder next to no share/dwellpad is no installed tree.
    fs::create_directories(m_root / "build/bin");
    EXPECT_FALSE(dwell::settingsFactsFor((m_root / "build/bin").string()).systemDefaultsInstalled);
}

}  // namespace
