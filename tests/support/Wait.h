#pragma once
// How every test waits for the outside world: for a condition, polled, never for a time.
// One limit serves every wait that names none; a wait that runs out either says so
// (waitFor, for a test that checks the answer itself) or throws WaitTimeout naming what it
// waited for (waitUntil), which fails the test that way, so that no test goes on from a
// state it only hoped for.

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>

namespace dwell::test {

// How long a wait that names no limit of its own waits: long enough for a headless
// compositor with XWayland to start on a busy machine.
inline constexpr std::chrono::milliseconds kWaitLimit{15000};

// Thrown by every wait that runs out; what() says what was awaited.
class WaitTimeout : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Polls pred every 20 ms until it holds or the timeout runs out; says which. For a test
// that checks the answer itself, e.g. that something did not happen.
bool waitFor(const std::function<bool()>& pred, std::chrono::milliseconds timeout = kWaitLimit);

// Polls pred until it holds; throws WaitTimeout naming what when the timeout runs out.
// what completes "timed out after 15 s waiting for ...".
void waitUntil(const std::string& what, const std::function<bool()>& pred,
               std::chrono::milliseconds timeout = kWaitLimit);

// A limit as the messages give it: "15 s", "250 ms".
std::string describeTimeout(std::chrono::milliseconds timeout);

}  // namespace dwell::test
