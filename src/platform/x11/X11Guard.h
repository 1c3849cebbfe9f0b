#pragma once
// The X11 side of deckguard, the watcher that releases what a program left held when it ended
// without doing so itself: XTest on a connection of its own. No X11 header here.

#include "platform/linux/HeldInputReleaser.h"

#include <memory>
#include <string>

namespace dwell {

// Opens the X display (empty: DISPLAY). Null, with the reason in error, when there is no
// display or it has no XTest.
std::unique_ptr<HeldInputReleaser> connectX11Releaser(const std::string& display,
                                                      std::string& error);

}  // namespace dwell
