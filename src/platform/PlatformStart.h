#pragma once
// What starting a platform gives, the same for every desktop: the Platform and its window
// policy, or why there is none.

#include "platform/Platform.h"
#include "platform/WindowPolicy.h"

#include <memory>
#include <string>

namespace dwell {

struct PlatformStart {
    std::unique_ptr<Platform> platform;
    WindowPolicy windows;
    // When there is no platform: what failed and what the user can do about it.
    std::string error;
};

}  // namespace dwell
