#pragma once
// What the tests of the settings file on disk share: a private folder per test, and ways to
// run a part of a test where the test process itself must not be (as an unprivileged user,
// with a limit on time, in a mount namespace of its own).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace dwell::test {

namespace fs = std::filesystem;

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A memory file system where there is one: every write syncs to disk, and the race
        // test makes two thousand of them.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                                  ? fs::path("/dev/shm")
                                  : fs::temp_directory_path();
        std::string pattern = (base / "dwell-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_path = (m_folder / "setting.ini").string();
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(m_folder, fs::perms::owner_all, ec);
        fs::remove_all(m_folder, ec);
    }

    void put(const std::string& bytes) const { putFile(m_path, bytes); }
    std::string contents() const { return fileContents(m_path); }
    std::set<std::string> folderListing() const { return listing(m_folder); }

    static void putFile(const fs::path& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string fileContents(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static std::set<std::string> listing(const fs::path& folder)
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    fs::path m_folder;
    std::string m_path;
};

// Runs body as a user without privileges (nobody), in a child process when the test runs as
// root, whom no permission bit stops. True when body returned true.
bool asUnprivilegedUser(const std::function<bool()>& body);

// Makes this process the user nobody for good; false when it cannot.
bool becomeNobody();

// How body ended in its child process.
struct ChildOutcome {
    enum class End { Passed, Failed, Skipped, Hung, Died } end;
    // What the child said: its failures, or why it skipped.
    std::string text;
};

// Runs body in a child process that is killed after seconds: a test of something that could
// hang (a FIFO, a lock) ends all the same. body returns its failures ("" when it passed) or
// calls skipChild.
ChildOutcome inChild(const std::function<std::string()>& body, unsigned seconds = 10);
[[noreturn]] void skipChild(const std::string& reason);

// Reports outcome as the test's own result: a skip, a failure, a hang.
void expectPassed(const ChildOutcome& outcome);

// In the child process: a mount namespace of its own with a tmpfs of size (e.g. "16k") on
// folder, gone with the child. Skips the child when this machine refuses to mount.
void mountPrivateTmpfs(const fs::path& folder, const char* size);

}  // namespace dwell::test
