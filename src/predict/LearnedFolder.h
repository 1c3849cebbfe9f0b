#pragma once
// Where what word prediction learns is kept: the user's data folder, $XDG_DATA_HOME/dwellpad
// (~/.local/share/dwellpad when XDG_DATA_HOME is unset or not absolute), never the program's
// folder. The folder is the user's alone (0700) and so is every file in it (0600), since what
// someone types, even as word counts, is private.

#include <optional>
#include <string>

namespace dwell {

class LearnedFolder {
public:
    // The folder for these variables; empty when neither names an absolute folder.
    static std::string pathFor(const char* xdgDataHome, const char* home);
    // The folder of the running user.
    static std::string defaultPath();

    explicit LearnedFolder(std::string path) : m_path(std::move(path)) {}

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

    // Makes the folder (its parents as needed) and leaves it 0700. False, with what went
    // wrong in error, when it cannot.
    bool make(std::string& error) const;
    // Makes the folder and an empty file name in it when there is none, and leaves the file
    // 0600, so that a library that later opens it writes into a private file.
    bool makePrivateFile(const std::string& name, std::string& error) const;
    // Replaces the file's content at once (a temporary file in the folder, then a rename),
    // 0600.
    bool writeFile(const std::string& name, const std::string& content, std::string& error) const;
    // The file's content; nothing when it does not exist or cannot be read.
    std::optional<std::string> readFile(const std::string& name) const;
    // Removes the file; true also when there was none.
    bool removeFile(const std::string& name, std::string& error) const;

private:
    std::string m_path;
};

}  // namespace dwell
