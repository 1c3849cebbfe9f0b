#pragma once
// The notices of the suite's windows on an X display (see platform/PanelWindows.h): a
// property on each window, read from every window on the screen. It works wherever the
// panels are X windows, under XWayland too, and with or without a window manager.
// No X11 header may be included here: Xlib's macros clash with Qt.

#include "platform/PanelWindows.h"

#include <memory>

struct _XDisplay;

namespace dwell {

// Over the connection of the program's own windows (borrowed, never closed here), so that a
// notice is written after the window it goes on has been made. The reads wait for their
// answers, so that an error about a window that vanished meanwhile comes back to the trap
// here; notices go only on the program's own windows, which exist. Nothing here reads the
// connection's events: they are its owner's.
std::unique_ptr<PanelWindows> createX11PanelWindows(_XDisplay* display);

}  // namespace dwell
