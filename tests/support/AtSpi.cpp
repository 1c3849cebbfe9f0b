#include "support/AtSpi.h"

#include <filesystem>
#include <fstream>

namespace dwell::test {

namespace {

constexpr const char* kLauncher = "/usr/libexec/at-spi-bus-launcher";
constexpr const char* kPython = "/usr/bin/python3";

constexpr const char* kReader = R"(import sys, pyatspi
def walk(node, out):
    out.append(node.getRoleName() + "|" + node.name)
    for i in range(node.childCount):
        walk(node.getChildAtIndex(i), out)
for app in pyatspi.Registry.getDesktop(0):
    if app is None:
        continue
    for window in app:
        if not sys.argv[1] or window.getRoleName() == sys.argv[1]:
            out = []
            walk(window, out)
            print("\n".join(out))
)";

}  // namespace

std::string AtSpi::missing(XSession& session)
{
    if (!std::filesystem::exists(kLauncher)
        || session.run({kPython, "-c", "import pyatspi; print('ok')"}) != "ok\n")
        return "no AT-SPI to read with: install at-spi2-core and python3-pyatspi "
               "(scripts/setup.sh does)";
    return {};
}

AtSpi::AtSpi(XSession& session) : m_session(session)
{
    const std::string busPath = session.tempDir() + "/session-bus";
    m_bus = "unix:path=" + busPath;
    session.spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + m_bus});
    waitUntil("the private session bus", [&] { return std::filesystem::exists(busPath); });
    session.spawn({kLauncher, "--launch-immediately"}, {{"DBUS_SESSION_BUS_ADDRESS", m_bus}});
    m_script = session.tempDir() + "/read-accessible.py";
    std::ofstream(m_script) << kReader;
}

std::map<std::string, std::string> AtSpi::env() const
{
    return {{"DBUS_SESSION_BUS_ADDRESS", m_bus}, {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"}};
}

std::string AtSpi::read(const std::string& windowRole)
{
    return m_session.run(
        {"env", "DBUS_SESSION_BUS_ADDRESS=" + m_bus, kPython, m_script, windowRole});
}

}  // namespace dwell::test
