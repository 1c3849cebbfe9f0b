#pragma once
// The Wayland side of deckguard, the watcher that releases what a program left held when it
// ended without doing so itself. KWin keeps a fake-input client's keys and buttons pressed
// after the client is gone (measured on KWin 5.27: a Shift held by a killed program shifted
// the next program's letters), so in a KWin session the watcher connects to the compositor
// itself and releases them through fake input of its own. KWin offers fake input only to an
// installed program that a desktop entry names: deckguard needs an entry of its own.
// (wlroots compositors release a destroyed virtual keyboard's keys themselves, and Mutter a
// closed remote-desktop session's.)
// No Wayland header may be included here.

#include "platform/linux/HeldInputReleaser.h"

#include <memory>
#include <string>

namespace dwell {

// Connects to the compositor named display (empty: WAYLAND_DISPLAY) and binds its fake
// input. Null, with the reason in error, when there is no compositor or it offers this
// program no fake input.
std::unique_ptr<HeldInputReleaser> connectFakeInputReleaser(const std::string& display,
                                                            std::string& error);

}  // namespace dwell
