#include "support/Tapdeck.h"

#include "support/PanelGeometry.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace dwell::test {
namespace {

// The face of the launcher's title button: clSkyBlue (0xF0CAA6 as BGR in src/base/Colors.h)
// as the screen shows it, 0xRRGGBB. The screen shows something else there until the launcher
// has painted.
constexpr unsigned long kTitleFace = 0xA6CAF0;

}  // namespace

Tapdeck::Tapdeck(XSession& session)
    : m_session(session), m_program(session.installProgram("tapdeck"))
{
}

std::string Tapdeck::settingsPath() const
{
    return m_session.tempDir() + "/setting.ini";
}

void Tapdeck::writeSettings(const std::string& text)
{
    std::ofstream(settingsPath()) << text;
    if (readFile(settingsPath()) != text)
        throw std::runtime_error("cannot write " + settingsPath());
}

pid_t Tapdeck::start(const std::map<std::string, std::string>& env, const std::string& logPath)
{
    // What word prediction learns goes to a folder of the test's own, never the user's.
    auto full = env;
    if (!full.count("XDG_DATA_HOME"))
        full["XDG_DATA_HOME"] = m_session.tempDir() + "/data";
    // The shell only redirects and then becomes the program: the pid is tapdeck's.
    const pid_t pid =
        logPath.empty()
            ? m_session.spawn({m_program}, full)
            : m_session.spawn({"/bin/sh", "-c", "exec \"$0\" 2>\"$1\"", m_program, logPath}, full);
    const unsigned long launcher = m_session.waitForWindow("Main");
    const Rect face = m_session.scaled(controlRect("Main", "TitleFace"));
    unsigned long seen = 0;
    const bool painted = waitFor([&] {
        const auto g = m_session.geometry(launcher);
        return g && (seen = m_session.pixel(g->x + face.x, g->y + face.y)) == kTitleFace;
    });
    if (!painted) {
        std::ostringstream what;
        what << "timed out after 10 s waiting for the launcher's first paint (the title button's "
                "face sky blue, #"
             << std::hex << kTitleFace << "; the screen shows #" << seen << ")";
        throw WaitTimeout(what.str());
    }
    return pid;
}

void Tapdeck::waitForLauncher(Rolled rolled)
{
    const unsigned long launcher = m_session.waitForWindow("Main");
    const int full = m_session.scaled(windowRect("Main")).height;
    waitUntil(rolled == Rolled::Up ? "the launcher to roll up" : "the launcher to roll down", [&] {
        const auto g = m_session.geometry(launcher);
        return g && (rolled == Rolled::Up ? g->height < full / 2 : g->height >= full);
    });
}

void Tapdeck::rollUpLauncher()
{
    m_session.click("Main", "BtnRoll");
    waitForLauncher(Rolled::Up);
}

}  // namespace dwell::test
