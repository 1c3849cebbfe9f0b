// One D-Bus call within one limit, whatever the bus does: a reply, an error, no bus, or a
// bus that hangs before or after authentication. Without the one limit, sd-bus waits 90 s
// for an authentication that never comes and 25 s for each unanswered call.

#include "Sandbox.h"

#include "platform/linux/BusCall.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace dwell::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using End = BusOutcome::End;

constexpr BusMethod kNameHasOwner = {"org.freedesktop.DBus", "/org/freedesktop/DBus",
                                     "org.freedesktop.DBus", "NameHasOwner"};
constexpr BusMethod kNoSuchMethod = {"org.freedesktop.DBus", "/org/freedesktop/DBus",
                                     "org.freedesktop.DBus", "NoSuchMethod"};

// What stands at the bus's address for one row: returns the address.
using Bus = std::function<std::string(Sandbox&, std::optional<HungServer>&)>;

std::string realBus(Sandbox& sandbox, std::optional<HungServer>&)
{
    const std::string path = sandbox.path("bus");
    sandbox.spawn(
        {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + path});
    waitUntil("the private dbus-daemon's socket", [&] { return std::filesystem::exists(path); });
    return "unix:path=" + path;
}

Bus hungBus(HungServer::Speaks speaks)
{
    return [speaks](Sandbox& sandbox, std::optional<HungServer>& hung) {
        hung.emplace(sandbox.path("hung"), speaks);
        return hung->busAddress();
    };
}

std::string noBus(Sandbox& sandbox, std::optional<HungServer>&)
{
    return "unix:path=" + sandbox.path("nothing-here");
}

struct Row {
    const char* name;
    Bus bus;
    BusMethod method;
    End end;
    // The hung bus must have seen the calls through authentication: they stopped after it.
    bool pastAuthentication = false;
};

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

const Row kRows[] = {
    {"ARealBusAnswers", realBus, kNameHasOwner, End::Answered},
    {"ARealBusRefusesAMethodItLacks", realBus, kNoSuchMethod, End::Refused},
    {"NoBusIsUnreachable", noBus, kNameHasOwner, End::Unreachable},
    {"ASocketThatNeverAnswersTimesOut", hungBus(HungServer::Speaks::Nothing), kNameHasOwner,
     End::TimedOut},
    {"ABusThatHangsAfterAuthenticationTimesOut", hungBus(HungServer::Speaks::DBusAuthentication),
     kNameHasOwner, End::TimedOut, true},
};

class BusCall : public ::testing::TestWithParam<Row> {};

TEST_P(BusCall, EndsAsTheBusBehavesAndWithinItsLimit)
{
    const Row& row = GetParam();
    Sandbox sandbox;
    std::optional<HungServer> hung;
    const std::string address = row.bus(sandbox, hung);
    const auto limit = 400ms;
    for (const BusKind kind : {BusKind::System, BusKind::Session}) {
        SCOPED_TRACE(kind == BusKind::System ? "system bus" : "session bus");
        const ScopedEnv system("DBUS_SYSTEM_BUS_ADDRESS", address);
        const ScopedEnv session("DBUS_SESSION_BUS_ADDRESS", address);
        const auto start = Clock::now();
        const BusOutcome outcome =
            callBusMethod(kind, row.method, std::string("org.example.Nobody"), false, limit);
        // Generous: a bound that a hang breaks, not a measure of speed.
        EXPECT_LT(Clock::now() - start, limit + 2s);
        EXPECT_EQ(static_cast<int>(outcome.end), static_cast<int>(row.end)) << outcome.text;
        if (row.end == End::Refused || row.end == End::Unreachable) {
            EXPECT_FALSE(outcome.text.empty());
        }
    }
    if (hung) {
        EXPECT_GE(hung->connections(), 2) << "a call never reached the hung bus";
    }
    if (hung && row.pastAuthentication) {
        EXPECT_GE(hung->authenticated(), 2) << "the calls stopped before the bus hung";
    }
}

INSTANTIATE_TEST_SUITE_P(Buses, BusCall, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dwell::test
