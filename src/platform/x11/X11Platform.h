#pragma once
// The Platform of an X11 desktop: XTest for keys and buttons, XKB for input languages,
// EWMH for windows; programs, volume, CD door and shutdown from the Linux services
// (src/platform/linux), which need no display.
// No X11 header may be included here: Xlib's macros clash with Qt.

#include "platform/Platform.h"

#include <memory>
#include <string>

namespace dwell {

// Connects to the display named displayName (":3"; empty means $DISPLAY), with the watcher
// program guardProgram (deckguard) beside it, which releases what the program holds if it ends
// without doing so itself; none when guardProgram is empty. Returns nullptr and puts into
// error what the user can do about it when there is no display or the server cannot inject
// input. A watcher that cannot start is logged and the platform works without it.
std::unique_ptr<Platform> createX11Platform(const std::string& displayName, std::string& error,
                                            const std::string& guardProgram = {});

}  // namespace dwell
