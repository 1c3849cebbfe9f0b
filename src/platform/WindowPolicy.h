#pragma once
// How a desktop wants the panels shown, chosen with the platform (see PlatformStart.h): the
// panels are X11 windows everywhere, under XWayland on a Wayland desktop, and where the
// compositor would give such a window the keyboard focus when it is shown or clicked they
// bypass the window manager. Pure data; no Qt here.

#include <string>

namespace dwell {

struct WindowPolicy {
    // The panels that never take the focus bypass the window manager (override-redirect) and
    // move themselves when dragged (wlroots compositors focus a managed XWayland window).
    bool bypassWindowManager = false;
    // The Qt platform the panels are made with, handed to Qt as its -platform argument: the
    // environment is left as the user gave it, for the programs the launcher starts.
    std::string qtPlatform = "xcb";
};

}  // namespace dwell
