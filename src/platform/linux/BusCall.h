#pragma once
// One method call on a D-Bus bus within one time limit, the connection to the bus included.
// A bus that accepts the connection and then never answers, or answers late, costs the
// caller the limit and no more, wherever it stops: authentication, Hello or the call itself.
// sd-bus's own waits (90 s for authentication, 25 s for each call) are never reached.

#include <chrono>
#include <string>
#include <variant>

namespace dwell {

enum class BusKind { System, Session };

struct BusMethod {
    const char* destination;
    const char* path;
    const char* interface;
    const char* member;
};

// The call's one argument, if it has one.
using BusArgument = std::variant<std::monostate, bool, std::string>;

struct BusOutcome {
    enum class End {
        Answered,     // a reply came
        Refused,      // an error reply came; text is its message
        Unreachable,  // no connection to the bus; text says why
        TimedOut,     // the limit ran out first
    };
    End end;
    std::string text;
};

// Calls method on the bus (DBUS_SYSTEM_BUS_ADDRESS / DBUS_SESSION_BUS_ADDRESS when set, else
// the standard places) and waits for its reply until limit has passed. interactive: the
// callee may ask the user (polkit) before it answers.
BusOutcome callBusMethod(BusKind bus, const BusMethod& method, const BusArgument& argument,
                         bool interactive, std::chrono::milliseconds limit);

}  // namespace dwell
