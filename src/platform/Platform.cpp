#include "platform/Platform.h"

#include <thread>

namespace dwell {

void Platform::runOffThread(std::function<void()> work)
{
    // Detached: nothing may wait for a call that hangs, not even the program's end.
    std::thread(std::move(work)).detach();
}

}  // namespace dwell
