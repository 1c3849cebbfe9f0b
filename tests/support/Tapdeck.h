#pragma once
// tapdeck on a private X desktop, for the end-to-end tests of its panels: a copy of the built
// program in the session's folder, so that the setting.ini next to it is the test's own.

#include "support/XSession.h"

#include <map>
#include <string>
#include <sys/types.h>

namespace dwell::test {

class Tapdeck {
public:
    explicit Tapdeck(XSession& session);

    const std::string& program() const { return m_program; }
    std::string settingsPath() const;
    void writeSettings(const std::string& text);

    // Starts the program (env added) and returns once the launcher is on screen and painted.
    // tapdeck makes its other panels right after the launcher's first paint, or earlier when a
    // launcher button that opens one acts first; waiting for the paint keeps the tests' clicks
    // on a launcher that is drawn where they aim. logPath, when given, receives the program's
    // standard error (its log: every box it shows, for one).
    pid_t start(const std::map<std::string, std::string>& env = {},
                const std::string& logPath = {});

    // The launcher changes its height at once, with no animation: rolled up it is a strip
    // well under half its height at start, rolled down it is at least that height again.
    enum class Rolled { Up, Down };
    void waitForLauncher(Rolled rolled);
    // Clicks the launcher's roll button and waits until it is rolled up: on top, it covers
    // part of an open keyboard (the full keyboard's function row, EN/TH, the strip).
    void rollUpLauncher();

private:
    XSession& m_session;
    std::string m_program;
};

}  // namespace dwell::test
