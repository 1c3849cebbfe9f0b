#pragma once
// Where the settings file of the running programs lives.
//
// A build folder or a portable copy keeps "setting.ini" next to the programs, so that
// everything the programs need travels with them. An installed copy cannot do that: its
// folder belongs to the package manager (and root could write there, which would leave a
// file no upgrade may touch in /usr/bin). An installed copy is recognised by the default
// settings its package put at <prefix>/share/dwellpad/setting.ini, next to the
// <prefix>/bin folder of the programs. It, and a copy whose folder is read-only, uses a
// per-user file, $XDG_CONFIG_HOME/dwellpad/setting.ini (~/.config/dwellpad/setting.ini by
// default), which starts as a copy of those defaults. A file the user already has is never
// replaced, so nothing written there is lost by an upgrade.
//
// Both programs live in one folder, so both come to the same file.

#include <string>

namespace dwell {

// What the choice depends on, gathered from the running process (or written by a test).
struct SettingsFacts {
    // The folder that holds the running program.
    std::string programFolder;
    bool programFolderWritable = false;
    // Whether the installed defaults (systemDefaultSettings(programFolder)) exist.
    bool systemDefaultsInstalled = false;
    // $XDG_CONFIG_HOME and $HOME; empty when unset.
    std::string xdgConfigHome;
    std::string home;
};

struct SettingsPlace {
    // The settings file both programs use.
    std::string path;
    // When not empty: the installed defaults, copied to path while path does not exist.
    std::string seedFrom;
    // path is the user's own file (under ~/.config): its folder is made even when there
    // are no defaults to copy, so that the first write can create the file.
    bool inUsersFolder = false;
};

// The installed defaults that belong to programs in programFolder:
// <programFolder>/../share/dwellpad/setting.ini.
std::string systemDefaultSettings(const std::string& programFolder);

// The choice itself, with no file access.
SettingsPlace chooseSettingsPlace(const SettingsFacts& facts);

// Makes the user's folder (mode 0700, as for every per-user configuration folder) when path
// is in it, and copies place.seedFrom to place.path when place.path does not exist yet. The
// copy appears in one step and never replaces a file that appeared meanwhile (the other
// program starting at the same moment). Failures are logged and left for the first write to
// report ("Unable to write to ..."). The defaults are read as the settings file is (a
// regular file of at most fileio::kMaxSettingsBytes), and the copy is made in a temporary
// that is created exclusively and never through a link.
void seedSettings(const SettingsPlace& place);

// The facts of programs in programFolder for the user of this process (the environment,
// else the password database, for the home folder).
SettingsFacts settingsFactsFor(const std::string& programFolder);

// The settings file of the running program, seeded when it is a per-user file that does
// not exist yet.
std::string settingsPathOfRunningProgram();

}  // namespace dwell
