#pragma once
// The Platform of an X11 desktop: XTest for keys and buttons, XKB for input languages,
// EWMH for windows; programs, volume, CD door and shutdown from the Linux services
// (src/platform/linux), which need no display.
// No X11 header may be included here: Xlib's macros clash with Qt.

#include "platform/Platform.h"

#include <memory>
#include <string>

namespace dwell {

// Who switches the input languages. Xkb: this program, by locking the XKB group. Gnome: the
// GNOME shell, which owns the layout and puts back a group another program locks; the switch
// goes through the user's GNOME input sources and the shell's own key binding. Detect: Gnome
// when the window manager on the display is the GNOME shell, asked at the first switch (the
// program may start before the window manager does), else Xkb.
enum class LayoutSwitching { Xkb, Gnome, Detect };

// Connects to the display named displayName (":3"; empty means $DISPLAY), for a program:
// with the watcher installed beside it (deckguard), which releases what the program holds if
// it ends without doing so itself. Returns nullptr and puts into error what the user can do
// about it when there is no display or the server cannot inject input. A watcher that is
// missing or cannot start is logged and told to onHeldInputUnguarded by the guard; the
// platform works without it. The input languages switch through GNOME when
// XDG_CURRENT_DESKTOP names GNOME or the window manager is the GNOME shell, and through XKB
// everywhere else.
std::unique_ptr<Platform> createGuardedX11Platform(const std::string& displayName,
                                                   std::string& error);

// The same with the watcher program guardProgram, or none when it is empty (for tests).
std::unique_ptr<Platform> createX11Platform(const std::string& displayName, std::string& error,
                                            const std::string& guardProgram = {},
                                            LayoutSwitching layouts = LayoutSwitching::Xkb);

}  // namespace dwell
