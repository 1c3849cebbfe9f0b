// openapp-defaults: writes the command lines of the application launcher's program buttons
// that setting.ini does not have yet. scripts/openapp-defaults.sh finds the commands on the
// machine and hands them here, so that the file is written by the one settings module and
// its rules: names matched without regard to case, every other line kept, atomic writes.
//
//   openapp-defaults SETTINGS_FILE KEY=COMMAND...
//
// A key that the file already has, even with an empty value, is the user's and is left
// alone. Each key written is printed as KEY=COMMAND.

#include "base/Messages.h"
#include "launchers/OpenAppButtons.h"
#include "launchers/OpenAppValue.h"
#include "settings/Settings.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

bool isProgramKey(std::string_view key)
{
    for (const auto& button : dwell::openapp::kProgramButtons)
        if (key == button.key)
            return true;
    return false;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SETTINGS_FILE KEY=COMMAND...\n", argv[0]);
        return 2;
    }
    dwell::Settings settings(argv[1]);
    // No value read from the file can hold a line break: it marks a missing key.
    const std::string missing = "\n";
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const size_t eq = arg.find('=');
        const std::string key = arg.substr(0, eq);
        if (eq == std::string::npos || !isProgramKey(key)) {
            std::fprintf(stderr, "%s: \"%s\" is no KEY=COMMAND of a program button\n", argv[0],
                         arg.c_str());
            return 2;
        }
        const std::string command = arg.substr(eq + 1);
        if (command.empty() || command.find('\n') != std::string::npos)
            continue;
        if (settings.readString(dwell::ini::OpenProgram, key, missing) != missing)
            continue;
        try {
            settings.writeString(dwell::ini::OpenProgram, key, dwell::storedValue(command));
        } catch (const dwell::AppError& e) {
            std::fprintf(stderr, "%s: %s\n", argv[0], dwell::errorBoxText(e).c_str());
            return 1;
        }
        std::printf("%s=%s\n", key.c_str(), command.c_str());
    }
    return 0;
}
