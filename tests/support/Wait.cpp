#include "support/Wait.h"

#include <thread>

namespace dwell::test {

using namespace std::chrono_literals;

bool waitFor(const std::function<bool()>& pred, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (pred())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(20ms);
    }
}

void waitUntil(const std::string& what, const std::function<bool()>& pred,
               std::chrono::milliseconds timeout)
{
    if (!waitFor(pred, timeout))
        throw WaitTimeout("timed out after " + describeTimeout(timeout) + " waiting for " + what);
}

std::string describeTimeout(std::chrono::milliseconds timeout)
{
    const auto ms = timeout.count();
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

}  // namespace dwell::test
