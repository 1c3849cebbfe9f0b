#include "support/GnomeShell.h"

#include "support/Wait.h"

#include <chrono>
#include <sstream>

namespace dwell::test {

std::string gnomeInputSources(const std::string& layouts)
{
    std::string sources;
    std::stringstream list(layouts);
    for (std::string layout; std::getline(list, layout, ',');)
        sources += (sources.empty() ? "" : ", ") + ("('xkb', '" + layout + "')");
    return "[" + sources + "]";
}

void leaveGnomeShellOverview(const RunInSession& run)
{
    auto overview = [&run](const std::string& method, const std::string& value) {
        std::vector<std::string> call = {"gdbus",
                                         "call",
                                         "--session",
                                         "--dest",
                                         "org.gnome.Shell",
                                         "--object-path",
                                         "/org/gnome/Shell",
                                         "--method",
                                         "org.freedesktop.DBus.Properties." + method,
                                         "org.gnome.Shell",
                                         "OverviewActive"};
        if (!value.empty())
            call.push_back(value);
        return run(call);
    };
    waitUntil(
        "the GNOME shell to show its overview at the end of its start",
        [&] { return overview("Get", "").find("<true>") != std::string::npos; },
        std::chrono::seconds(30));
    overview("Set", "<false>");
    waitUntil("the GNOME shell to leave its overview",
              [&] { return overview("Get", "").find("<false>") != std::string::npos; });
}

}  // namespace dwell::test
