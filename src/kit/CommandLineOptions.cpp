#include "kit/CommandLineOptions.h"

#include <string_view>

#ifndef DWELL_VERSION
#error "DWELL_VERSION (the project's version) must be defined by the build"
#endif

namespace dwell {

namespace {

std::string_view summaryOf(std::string_view program)
{
    if (program == "clickdeck")
        return "The dwell-click panel of Dwellpad: rest the pointer on Click, Double Click,\n"
               "Drag&Drop Click or the right Click, and after a delay the panel clicks\n"
               "wherever the pointer is then.\n";
    return "The on-screen keyboards of Dwellpad: a launcher panel, a full, a typing and a\n"
           "function keyboard, a numeric pad, an application launcher and a web-site opener.\n"
           "Every key works by a click or by resting the pointer on it; the keys go to the\n"
           "application that has the keyboard focus.\n";
}

std::string helpText(std::string_view program)
{
    std::string text;
    text.append("Usage: ").append(program).append(" [--help | --version | --verbose]\n\n");
    text.append(summaryOf(program));
    text.append(
        "\nSettings: setting.ini next to the program when its folder is writable and it is\n"
        "no installed copy; otherwise $XDG_CONFIG_HOME/dwellpad/setting.ini\n"
        "(~/.config/dwellpad/setting.ini), first copied from the installed defaults\n"
        "(../share/dwellpad/setting.ini beside the program's folder).\n\n"
        "  -h, --help     print this help and exit\n"
        "      --version  print the version and exit\n"
        "      --verbose  write what the program does on standard error, as\n"
        "                 DWELLPAD_DEBUG=1 does (DWELLPAD_DEBUG=platform,keys: those only)\n\n"
        "Any other argument is ignored. See ");
    text.append(program).append("(1).\n");
    return text;
}

}  // namespace

bool commandLineAsksForVerbose(int argc, const char* const* argv)
{
    for (int i = 1; i < argc && argv[i]; ++i)
        if (std::string_view(argv[i]) == "--verbose")
            return true;
    return false;
}

std::optional<std::string> commandLineAnswer(int argc, const char* const* argv, const char* program)
{
    for (int i = 1; i < argc && argv[i]; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h")
            return helpText(program);
        if (arg == "--version")
            return std::string(program) + " (Dwellpad) " + DWELL_VERSION + "\n";
    }
    return std::nullopt;
}

}  // namespace dwell
