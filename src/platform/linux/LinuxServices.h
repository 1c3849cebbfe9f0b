#pragma once
// The services of a Linux desktop that need no display server: starting programs and
// opening documents (LinuxServices), and the calls that may wait on something outside the
// program (LinuxBlockingServices): the sound server's volume, the CD door, shutdown and
// restart through logind, the session bus. A Platform of a Linux desktop (X11Platform,
// WaylandPlatform) holds one of each and hands these calls to them; tests drive them
// directly, without any display.
//
// The member functions are the Platform and BlockingServices calls of the same names, with
// the same meaning.

#include "platform/Platform.h"
#include "platform/linux/ChildReaper.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dwell {

// What ShellExecute hands to the desktop's opener for a text: the text itself when it has a
// scheme, reads as a path or names an existing file; otherwise the text as a web address
// ("www.example.org" -> "http://www.example.org"). A leading "~/" (or a lone "~") stands for
// the home folder ($HOME, else the user's entry in the password database), as in a shell.
std::string documentOrAddress(const std::string& text);

class LinuxServices {
public:
    // --- Programs and documents (Processes.cpp) ------------------------------------------
    // Splits the line into words like a shell (no variables, globs or substitution) and
    // starts the program without one. 33 on success; 2 (not found), 3 (path not found) or
    // 11 (bad format) otherwise, with the reason, when asked for, in the system's words.
    unsigned WinExec(const std::string& cmdLine, int showCmd, std::string* reason = nullptr);
    // xdg-open with the text as its one operand (as documentOrAddress gives it).
    bool ShellExecute(const std::string& file, int showCmd);

private:
    // Starts argv (searched in PATH) on its own; 0 or the error number.
    int spawnDetached(const std::vector<std::string>& words);

    ChildReaper m_reaper;  // every program started here, until it ends
};

// Holds no state: every call connects, does its one thing within its kind's limit
// (limits:: in Platform.h) and disconnects, so any thread may make it at any time.
class LinuxBlockingServices final : public BlockingServices {
public:
    // --- The sound server's default sink (Audio.cpp) -------------------------------------
    bool waveOutGetVolume(uint32_t& volume) override;
    void waveOutSetVolume(uint32_t volume) override;

    // --- The CD door, logind and the session bus (System.cpp) ----------------------------
    std::string CdDoorCommand(CdDoor command) override;
    std::string ExitWindowsEx(unsigned flags) override;
    std::string probeSessionBus() override;
};

}  // namespace dwell
