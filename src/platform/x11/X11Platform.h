#pragma once
// The Platform of an X11 desktop: XTest for keys and buttons, XKB for input languages,
// EWMH for windows; programs, volume, CD door and shutdown from the Linux services
// (src/platform/linux), which need no display.
// No X11 header may be included here: Xlib's macros clash with Qt.

#include "platform/Platform.h"

#include <memory>
#include <string>

namespace dwell {

// Connects to the display named by $DISPLAY. Returns nullptr and puts into error what the
// user can do about it when there is no display or the server cannot inject input.
std::unique_ptr<Platform> createX11Platform(std::string& error);

// The same for a named display (":3"); an empty name means $DISPLAY.
std::unique_ptr<Platform> createX11Platform(const std::string& displayName, std::string& error);

}  // namespace dwell
