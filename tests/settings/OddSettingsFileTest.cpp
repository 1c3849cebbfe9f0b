// What users and their disks put at the settings path besides a plain writable file: a full
// disk under a file written in place, a read-only file, symbolic links (dangling ones
// included), FIFOs and folders, a file far too large. Each keeps what the user has, and
// none makes a panel hang.

#include "settings/Settings.h"

#include "base/Messages.h"
#include "settings/SettingsFileFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dwell::test {
namespace {

constexpr uid_t kNobody = 65534;

class OddSettingsFile : public SettingsFile {
protected:
    std::string refusal() const { return "Unable to write to " + m_path; }

    // The write's outcome as text: "" when it matched want (nothing when it should be
    // refused with "Unable to write to <path>").
    std::string writeOutcome(const std::function<void()>& write,
                             const std::optional<std::string>& refusedWith) const
    {
        try {
            write();
            return refusedWith ? "the write succeeded; " : "";
        } catch (const AppError& e) {
            if (!refusedWith)
                return std::string("refused: ") + e.what() + "; ";
            return e.what() == *refusedWith ? "" : std::string("refused with ") + e.what() + "; ";
        }
    }
};

// Where two byte strings part, for a failure message about a file that changed.
std::string whereTheyDiffer(const std::string& got, const std::string& want)
{
    std::size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at])
        ++at;
    return "the file holds " + std::to_string(got.size()) + " bytes (wanted "
           + std::to_string(want.size()) + "), the first difference at byte " + std::to_string(at)
           + "; ";
}

// Fills the file system of folder up: the last write was refused for want of space.
std::string fillDisk(const fs::path& folder)
{
    const int fd = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return "cannot make the filler; ";
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {}
    while (::write(fd, "f", 1) > 0) {}
    const int error = errno;
    ::close(fd);
    return error == ENOSPC ? "" : "the filler stopped before the disk was full; ";
}

// A settings file of one page (4,000 bytes) whose first key is changed below, so that a
// change moves nearly every byte of the file.
std::string onePageFile()
{
    std::string text = "[www]\n1=a\n[Keyboard]\nDelay Click=5\n";
    for (int line = 0; text.size() < 3980; ++line)
        text += "; note " + std::to_string(line) + " of a user's own comments\n";
    text.resize(3980);
    text += "\n[end]\nlast=1\n";
    return text;
}

enum class Disk { Full, Roomy };

// A setting.ini of its own in a folder that takes no new file (the tmpfs root belongs to
// root; the file to the unprivileged user who runs the program), on a tmpfs of 16 KiB.
TEST_F(OddSettingsFile, AnInPlaceWriteThatFailsLeavesTheFileByteIdentical)
{
    const std::string original = onePageFile();
    std::string changed = original;
    changed.replace(changed.find("Delay Click=5"), 13, "Delay Click=7");
    const std::string longValue(300, 'w');
    struct Row {
        const char* name;
        Disk disk;
        // A file size limit of the original's size plus this, when set.
        std::optional<rlim_t> sizeLimitAbove;
        const char* section;
        const char* key;
        std::string value;
        // The file afterwards; the original when the write must be refused.
        std::string after;
    } rows[] = {
        // clang-format off
        {"the file grows into a block the full disk no longer has",
         Disk::Full,  std::nullopt, "www",      "1",           longValue, original},
        {"the write stops midway (the file size limit cuts it short)",
         Disk::Roomy, 10,           "www",      "1",           longValue, original},
        {"a change within the file's own blocks is written on the full disk",
         Disk::Full,  std::nullopt, "Keyboard", "Delay Click", "7",       changed},
        // clang-format on
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        expectPassed(inChild([&]() -> std::string {
            mountPrivateTmpfs(m_folder, "16k");
            putFile(m_path, original);
            if (::chown(m_path.c_str(), kNobody, kNobody) != 0)
                return "cannot give the file to nobody";
            std::string failures = row.disk == Disk::Full ? fillDisk(m_folder) : "";
            if (!becomeNobody())
                return "cannot become nobody";
            if (row.sizeLimitAbove) {
                // Past the limit a write fails with EFBIG instead of ending the process.
                ::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{original.size() + *row.sizeLimitAbove,
                                   original.size() + *row.sizeLimitAbove};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            const bool refused = row.after == original;
            failures +=
                writeOutcome([&] { Settings(m_path).writeString(row.section, row.key, row.value); },
                             refused ? std::optional(refusal()) : std::nullopt);
            const std::string after = fileContents(m_path);
            if (after != row.after)
                failures += whereTheyDiffer(after, row.after);
            if (listing(m_folder) != std::set<std::string>{"setting.ini", "filler"}
                && listing(m_folder) != std::set<std::string>{"setting.ini"})
                failures += "something was left beside the file; ";
            return failures;
        }));
    }
}

enum class Who { Root, Owner };

TEST_F(OddSettingsFile, AReadOnlyFileIsNeverWrittenNorReplaced)
{
    const std::string original = "[Keyboard]\nDelay Click=3\n";
    struct Row {
        const char* name;
        Who who;
        mode_t folderMode;
    } rows[] = {
        // clang-format off
        {"by its owner, in a folder that takes new files", Who::Owner, 0777},
        {"by root, whom no permission stops",              Who::Root,  0777},
        {"by its owner, in a folder that takes no file",   Who::Owner, 0555},
        // clang-format on
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        expectPassed(inChild([&]() -> std::string {
            putFile(m_path, original);
            if (::chmod(m_path.c_str(), 0444) != 0 || ::chmod(m_folder.c_str(), row.folderMode) != 0
                || ::chown(m_path.c_str(), kNobody, kNobody) != 0)
                return "cannot set the file up";
            if (row.who == Who::Owner && !becomeNobody())
                return "cannot become nobody";
            Settings settings(m_path);
            std::string failures;
            if (settings.readInteger("Keyboard", "Delay Click", 5) != 3)
                failures += "a read-only file is still read; ";
            failures += writeOutcome([&] { settings.writeInteger("Keyboard", "Delay Click", 4); },
                                     refusal());
            if (fileContents(m_path) != original)
                failures += "the file changed; ";
            struct stat st;
            if (::stat(m_path.c_str(), &st) != 0 || (st.st_mode & 07777) != 0444)
                failures += "the file's mode changed; ";
            if (listing(m_folder) != std::set<std::string>{"setting.ini"})
                failures += "something was left beside the file; ";
            return failures;
        }));
        ::chmod(m_folder.c_str(), 0700);
        fs::remove(m_path);
    }
}

TEST_F(OddSettingsFile, ASymbolicLinkIsWrittenThroughItsTargetReplacedAndTheLinkKept)
{
    struct Row {
        const char* name;
        // Links from setting.ini on, each to the next; the last names real/target.ini.
        std::vector<std::pair<std::string, std::string>> links;
    };
    const std::string absolute = (m_folder / "real/target.ini").string();
    const Row rows[] = {
        // clang-format off
        {"an absolute link into another folder", {{"setting.ini", absolute}}},
        {"a relative link",                      {{"setting.ini", "real/target.ini"}}},
        {"a link to a link",                     {{"setting.ini", "hop.ini"}, {"hop.ini", "real/../real/target.ini"}}},
        // clang-format on
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::create_directory(m_folder / "real");
        putFile(absolute, "[Keyboard]\nDelay Click=5\n");
        ::chmod(absolute.c_str(), 0640);
        std::set<std::string> names = {"real"};
        for (const auto& [from, to] : row.links) {
            fs::create_symlink(to, m_folder / from);
            names.insert(from);
        }
        struct stat before;
        ASSERT_EQ(::stat(absolute.c_str(), &before), 0);

        Settings settings(m_path);
        settings.writeInteger("Keyboard", "Delay Click", 7);

        EXPECT_EQ(settings.readInteger("Keyboard", "Delay Click", 0), 7);
        EXPECT_EQ(fileContents(absolute), "[Keyboard]\nDelay Click=7\n");
        for (const auto& [from, to] : row.links) {
            EXPECT_TRUE(fs::is_symlink(m_folder / from)) << from;
            EXPECT_EQ(fs::read_symlink(m_folder / from).string(), to);
        }
        struct stat after;
        ASSERT_EQ(::stat(absolute.c_str(), &after), 0);
        EXPECT_NE(after.st_ino, before.st_ino) << "the target is replaced in one step";
        EXPECT_EQ(after.st_mode & 07777, 0640u);
        EXPECT_EQ(listing(m_folder / "real"),
                  (std::set<std::string>{"target.ini", "target.ini.lock"}))
            << "the temporary and the lock live beside the target";
        EXPECT_EQ(folderListing(), names);
        for (const auto& entry : fs::directory_iterator(m_folder))
            fs::remove_all(entry.path());
    }
}

TEST_F(OddSettingsFile, ADanglingLinkGetsItsTargetMadeWhereItsFolderTakesIt)
{
    struct Row {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;
        // The file the write makes; none when it must be refused.
        const char* made;
    } rows[] = {
        // clang-format off
        {"into a folder that takes the file", {{"setting.ini", "real/new.ini"}},  "real/new.ini"},
        {"into a folder that does not exist", {{"setting.ini", "gone/new.ini"}},  nullptr},
        {"a loop of links",                   {{"setting.ini", "loop.ini"},
                                               {"loop.ini", "setting.ini"}},      nullptr},
        // clang-format on
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::create_directory(m_folder / "real");
        std::set<std::string> names = {"real"};
        for (const auto& [from, to] : row.links) {
            fs::create_symlink(to, m_folder / from);
            names.insert(from);
        }
        Settings settings(m_path);
        EXPECT_EQ(settings.readInteger("Keyboard", "Delay Click", 5), 5);
        EXPECT_EQ(writeOutcome([&] { settings.writeInteger("Keyboard", "Delay Click", 6); },
                               row.made ? std::nullopt : std::optional(refusal())),
                  "");

        for (const auto& [from, to] : row.links) {
            EXPECT_TRUE(fs::is_symlink(m_folder / from)) << from;
            EXPECT_EQ(fs::read_symlink(m_folder / from).string(), to);
        }
        EXPECT_EQ(folderListing(), names) << "nothing beside the links";
        if (row.made) {
            EXPECT_EQ(fileContents(m_folder / row.made), "[Keyboard]\nDelay Click=6\n");
            EXPECT_EQ(settings.readInteger("Keyboard", "Delay Click", 5), 6);
        } else {
            EXPECT_EQ(listing(m_folder / "real"), std::set<std::string>{});
        }
        for (const auto& entry : fs::directory_iterator(m_folder))
            fs::remove_all(entry.path());
    }
}

TEST_F(OddSettingsFile, AFifoOrAFolderIsNeitherWaitedOnNorReplaced)
{
    struct Row {
        const char* name;
        void (*make)(const fs::path& folder);
        fs::file_type type;
    } rows[] = {
        {"a FIFO", [](const fs::path& folder) { ::mkfifo((folder / "setting.ini").c_str(), 0644); },
         fs::file_type::fifo},
        {"a link to a FIFO",
         [](const fs::path& folder) {
             ::mkfifo((folder / "pipe").c_str(), 0644);
             fs::create_symlink("pipe", folder / "setting.ini");
         },
         fs::file_type::symlink},
        {"a folder", [](const fs::path& folder) { fs::create_directory(folder / "setting.ini"); },
         fs::file_type::directory},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.make(m_folder);
        const std::set<std::string> names = folderListing();
        expectPassed(inChild(
            [&]() -> std::string {
                Settings settings(m_path);
                std::string failures;
                for (int tick = 0; tick < 2; ++tick)
                    if (settings.readInteger("Keyboard", "Delay Click", 5) != 5)
                        failures += "a read gave no default; ";
                failures += writeOutcome(
                    [&] { settings.writeInteger("Keyboard", "Delay Click", 6); }, refusal());
                if (fs::symlink_status(m_path).type() != row.type)
                    failures += "what was at the path is gone; ";
                if (listing(m_folder) != names)
                    failures += "something was left beside it; ";
                return failures;
            },
            5));
        for (const auto& entry : fs::directory_iterator(m_folder))
            fs::remove_all(entry.path());
    }
}

TEST_F(OddSettingsFile, AFileOverOneMebibyteIsNotReadLoggedOnceAndNeverWritten)
{
    constexpr std::size_t kCap = 1 << 20;
    const std::string head = "[Keyboard]\nDelay Click=7\n; ";
    struct Row {
        const char* name;
        std::size_t size;
        bool read;
    } rows[] = {
        // clang-format off
        {"at the limit",        kCap,     true},
        {"one byte over it",    kCap + 1, false},
        {"a great deal over",   8 * kCap, false},
        // clang-format on
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string original = head + std::string(row.size - head.size() - 1, 'x') + "\n";
        put(original);
        Settings settings(m_path);

        ::testing::internal::CaptureStderr();
        // Two ticks of a resting pointer, and a panel shown.
        const int first = settings.readInteger("Keyboard", "Delay Click", 5);
        const int second = settings.readInteger("Keyboard", "Delay Click", 5);
        const std::string logged = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(first, row.read ? 7 : 5);
        EXPECT_EQ(second, first);

        const std::string write =
            writeOutcome([&] { settings.writeInteger("Keyboard", "Delay Click", 8); },
                         row.read ? std::nullopt : std::optional(refusal()));
        EXPECT_EQ(write, "");
        if (row.read) {
            EXPECT_EQ(logged, "");
            original.replace(original.find("Delay Click=7"), 13, "Delay Click=8");
        } else {
            const std::string line = m_path + " holds " + std::to_string(row.size)
                                     + " bytes, more than the 1048576 a settings file may hold";
            EXPECT_NE(logged.find(line), std::string::npos) << logged;
            EXPECT_EQ(logged.find(line), logged.rfind(line)) << "logged once: " << logged;
        }
        EXPECT_TRUE(contents() == original) << "the file is as the user left it";
    }
}

}  // namespace
}  // namespace dwell::test
