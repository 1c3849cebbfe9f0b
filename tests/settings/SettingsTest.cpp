// The settings file on disk: defaults without a file, atomic locked writes, refused writes.

#include "settings/Settings.h"

#include "base/Messages.h"
#include "settings/SettingsFileFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using dwell::Settings;
using dwell::test::asUnprivilegedUser;
using dwell::test::SettingsFile;

namespace {

TEST_F(SettingsFile, MissingFileGivesEveryDefaultAndStaysMissing)
{
    const Settings settings(m_path);
    EXPECT_EQ(settings.readInteger("Keyboard", "Delay Click", 5), 5);
    EXPECT_EQ(settings.readString("openprogram", "customname2", "none"), "none");
    EXPECT_FALSE(fs::exists(m_path)) << "opening and reading create nothing";
}

TEST_F(SettingsFile, ReadIntegerGivesTheDefaultForNoInteger)
{
    struct Row {
        const char* name;
        const char* text;
        int value;
    } rows[] = {
        // clang-format off
        {"0x form", "0x0A", 10},
        {"dollar form", "$0A", 10},
        {"hand-edited large delay", "25", 25},
        {"letters", "ten", 5},
        {"bare 0x", "0x", 5},
        {"empty value", "", 5},
        // clang-format on
    };
    const Settings settings(m_path);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        put(std::string("[Keyboard]\nDelay Click=") + row.text + "\n");
        EXPECT_EQ(settings.readInteger("Keyboard", "Delay Click", 5), row.value);
    }
}

TEST_F(SettingsFile, WriteCreatesFileSectionAndKeyAndIsSeenAtOnce)
{
    Settings writer(m_path);
    const Settings reader(m_path);
    writer.writeInteger("Keyboard", "Delay Click", 6);
    EXPECT_EQ(contents(), "[Keyboard]\nDelay Click=6\n");
    EXPECT_EQ(reader.readInteger("keyboard", "delay click", 5), 6) << "no cache between objects";

    writer.writeString("www", "3", "");
    EXPECT_EQ(reader.readString("www", "3", "fallback"), "") << "an empty value is kept as a value";
}

TEST_F(SettingsFile, WriteReplacesTheFileLeavingNoTemporaryAndKeepingItsMode)
{
    put("[Keyboard]\nDelay Click=5\n");
    ASSERT_EQ(::chmod(m_path.c_str(), 0640), 0);
    Settings(m_path).writeInteger("Keyboard", "Delay Click", 4);

    EXPECT_EQ(folderListing(), (std::set<std::string>{"setting.ini", "setting.ini.lock"}));
    struct stat st {};
    ASSERT_EQ(::stat(m_path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(SettingsFile, Cp874FileReadsAsThaiAndKeepsItsBytesWhenAnotherKeyIsWritten)
{
    // What the original programs left on a Thai system: code page 874, CRLF.
    const std::string original =
        // clang-format off
        "[openprogram]\r\n"
        "customname1=\xCA\xC7\xD1\xCA\xB4\xD5\r\n"      // "สวัสดี"
        "; \xA1\xE4\xC1\xE9 \x80 \x85\r\n"                // a comment: "ไม้" plus euro and ellipsis
        "[Keyboard]\r\n"
        "Delay Click=5\r\n";
    // clang-format on
    put(original);
    Settings settings(m_path);
    EXPECT_EQ(settings.readString("openprogram", "customname1", "none"),
              "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5");

    settings.writeInteger("Keyboard", "Delay Click", 6);
    std::string expected = original;
    expected.replace(expected.size() - 3, 1, "6");
    EXPECT_EQ(contents(), expected);
}

TEST_F(SettingsFile, TwoProcessesWritingAtOnceLoseNothing)
{
    constexpr int Writes = 1000;
    const auto writeAll = [this](const std::string& prefix) {
        Settings settings(m_path);
        for (int i = 0; i < Writes; ++i)
            settings.writeInteger("Race", prefix + std::to_string(i), i);
    };
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            try {
                writeAll(c == 0 ? "a" : "b");
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    const Settings settings(m_path);
    int lost = 0;
    for (const char* prefix : {"a", "b"})
        for (int i = 0; i < Writes; ++i)
            lost += settings.readInteger("Race", prefix + std::to_string(i), -1) != i;
    EXPECT_EQ(lost, 0);
}

TEST_F(SettingsFile, RefusedWriteNamesTheFullPath)
{
    // Tests run as root, which no permission bit stops: these paths fail for anyone.
    std::ofstream(m_folder / "plain") << "a file, not a folder";
    fs::create_directory(m_folder / "folder");
    struct Row {
        const char* name;
        fs::path path;
    } rows[] = {
        // clang-format off
        {"folder is a file", m_folder / "plain" / "setting.ini"},
        {"folder missing", m_folder / "missing" / "setting.ini"},
        {"file is a folder", m_folder / "folder"},
        // clang-format on
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Settings settings(row.path.string());
        try {
            settings.writeInteger("Keyboard", "Delay Click", 6);
            ADD_FAILURE() << "the write succeeded";
        } catch (const dwell::AppError& e) {
            EXPECT_STREQ(e.what(), ("Unable to write to " + row.path.string()).c_str());
        }
    }
    EXPECT_EQ(folderListing(), (std::set<std::string>{"plain", "folder"}))
        << "a failed write leaves no temporary file, and a refused one no lock file";
}

TEST(Settings, DefaultPathIsNextToTheExecutable)
{
    const fs::path exe = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(Settings::defaultPath(), (exe.parent_path() / "setting.ini").string());
}

TEST_F(SettingsFile, AWritableFileInAFolderThatTakesNoNewFileIsStillWritten)
{
    put("[Keyboard]\nDelay Click=5\n");
    // The folder is open to the user for reading only; the file is theirs to write.
    ASSERT_EQ(::chmod(m_folder.c_str(), 0555), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(m_path.c_str(), 65534, 65534), 0);
    }
    const bool written = asUnprivilegedUser([this] {
        Settings(m_path).writeInteger("Keyboard", "Delay Click", 7);
        Settings(m_path).writeString("www", "1", "https://example.org");
        return true;
    });
    ::chmod(m_folder.c_str(), 0700);
    EXPECT_TRUE(written);
    EXPECT_EQ(contents(), "[Keyboard]\nDelay Click=7\n[www]\n1=https://example.org\n");
    EXPECT_EQ(folderListing(), std::set<std::string>{"setting.ini"});
}

TEST_F(SettingsFile, AWriterThatHoldsTheLockTooLongMakesTheWriteFailNotHang)
{
    put("[Keyboard]\nDelay Click=5\n");
    // Another program holds the lock and does not let go (flock locks belong to the open
    // file, so a second open in this process stands for it).
    const int other = ::open((m_path + ".lock").c_str(), O_RDWR | O_CREAT, 0666);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    try {
        Settings(m_path).writeInteger("Keyboard", "Delay Click", 7);
        ADD_FAILURE() << "the write succeeded under another writer's lock";
    } catch (const dwell::AppError& e) {
        EXPECT_STREQ(e.what(), ("Unable to write to " + m_path).c_str());
    }
    ::close(other);
    EXPECT_EQ(contents(), "[Keyboard]\nDelay Click=5\n");
    Settings(m_path).writeInteger("Keyboard", "Delay Click", 7);
    EXPECT_EQ(contents(), "[Keyboard]\nDelay Click=7\n");
}

TEST_F(SettingsFile, ATemporaryLeftByAWriterThatDiedIsRemovedAtTheNextWrite)
{
    // A process that has ended: its number names no process now.
    const pid_t dead = ::fork();
    if (dead == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    const std::string stale = m_path + ".tmp-" + std::to_string(dead) + "-123";
    const std::string live = m_path + ".tmp-" + std::to_string(::getpid()) + "-456";
    std::ofstream(stale) << "[Keyboard]\nDel";
    std::ofstream(live) << "a writer still at work";

    Settings(m_path).writeInteger("Keyboard", "Delay Click", 7);

    EXPECT_EQ(folderListing(), (std::set<std::string>{"setting.ini", "setting.ini.lock",
                                                      fs::path(live).filename()}));
}

}  // namespace
