#pragma once
// What a screen reader reads, in an end-to-end test: a private session bus with its own
// accessibility bus (at-spi-bus-launcher), and pyatspi reading the programs on it as Orca
// does. A program started with env() reports its windows there.

#include "support/XSession.h"

#include <map>
#include <string>

namespace dwell::test {

class AtSpi {
public:
    // Why there is no AT-SPI to read with on this machine; empty when there is.
    static std::string missing(XSession& session);

    // Starts the buses in the session (stopped with it).
    explicit AtSpi(XSession& session);

    // What a program needs to report to the accessibility bus.
    std::map<std::string, std::string> env() const;

    // Every accessible object under the top-level windows whose role is windowRole (e.g.
    // "dialog", "frame", "window"; empty: every window), one line "role|name" each, depth
    // first.
    std::string read(const std::string& windowRole);

private:
    XSession& m_session;
    std::string m_bus;
    std::string m_script;
};

}  // namespace dwell::test
