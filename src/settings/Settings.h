#pragma once
// The settings file "setting.ini" that both programs share.
//
// One object per panel, holding only the path: every read and every write goes to the
// file, with no cache, so that a change made by one panel or by the other program is seen
// at the next read. The file follows the Windows private-profile rules: section and key
// names match without regard to case, the first match wins, every other line is kept as it
// is, and a write creates the section and the key when they are missing.
//
// Writes are atomic (a temporary file in the same folder, then a rename) and serialised
// between processes by an advisory lock on "setting.ini.lock", waited for at most two
// seconds; a temporary left by a writer that died is removed at the next write. A writable
// file in a folder that takes no new file is written in place, under the lock, and a write
// that fails there leaves the file byte for byte as it was. A refused write throws
// AppError("Unable to write to <full path>") and logs why.
//
// The user's own arrangements are kept: a file without write permission (for root too: no
// write bit at all) is never written; a symbolic link is written through, the file it points
// at replaced (or made, when a dangling link points into a folder that takes it) and the
// link left as it is. Only a regular file of at most 1 MiB is read (fileio::kMaxSettingsBytes):
// anything else at the path (a FIFO, a folder, a huge file) reads as missing, is logged once,
// and is never written.

#include <string>

namespace dwell {

class Settings {
public:
    // The settings file that belongs to the running executable: "setting.ini" in its folder,
    // or the per-user file of an installed copy (settings/SettingsLocation.h).
    static std::string defaultPath();

    explicit Settings(std::string path);

    const std::string& path() const { return m_path; }

    // The key's value as an integer: "0x1A"/"0X1A" and "$1A" are hexadecimal, otherwise a
    // decimal integer with an optional sign. fallback when the file, section or key is
    // missing or the text is no integer.
    int readInteger(const std::string& section, const std::string& key, int fallback) const;
    // The key's text (UTF-8), at most 2047 characters; fallback when missing.
    std::string readString(const std::string& section, const std::string& key,
                           const std::string& fallback) const;
    void writeInteger(const std::string& section, const std::string& key, int value);
    void writeString(const std::string& section, const std::string& key, const std::string& value);

private:
    std::string m_path;
};

// Names the settings file uses.
namespace ini {
inline constexpr const char* Keyboard = "Keyboard";
inline constexpr const char* DelayClick = "Delay Click";
inline constexpr const char* Www = "www";
inline constexpr const char* OpenProgram = "openprogram";
inline constexpr const char* MouseSetting = "MouseSetting";
inline constexpr const char* Delay = "Delay";
inline constexpr int DefaultDelaySeconds = 5;
}  // namespace ini

}  // namespace dwell
