#pragma once
// A private temporary folder for what the engines learn in a test, removed at the end; never
// the user's data folder.

#include "predict/LearnedFolder.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace dwell::test {

class LearnedTempDir {
public:
    LearnedTempDir()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dwell-learned-XXXXXX").string();
        m_root = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~LearnedTempDir()
    {
        std::error_code ignored;
        if (!m_root.empty())
            std::filesystem::remove_all(m_root, ignored);
    }
    LearnedTempDir(const LearnedTempDir&) = delete;
    LearnedTempDir& operator=(const LearnedTempDir&) = delete;

    LearnedFolder folder() const { return LearnedFolder(m_root + "/dwellpad"); }
    std::string file(const std::string& name) const { return m_root + "/dwellpad/" + name; }
    // The permission bits of a file or folder; -1 when it does not exist.
    static int mode(const std::string& path)
    {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
    }

private:
    std::string m_root;
};

}  // namespace dwell::test
