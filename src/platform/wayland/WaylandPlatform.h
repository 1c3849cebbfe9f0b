#pragma once
// The Platform of a Wayland desktop. Keys and pointer buttons go through the compositor's
// own protocols, first available wins: the virtual keyboard and virtual pointer of wlroots
// compositors (sway and its kin), then KWin's fake input. Windows are found and activated
// through the wlroots foreign-toplevel list. Programs, volume, CD door and shutdown come
// from the Linux services, as on X11. The panels themselves stay X11 windows under XWayland.
// No Wayland header may be included here: they stay in this folder's .cpp files.

#include "platform/Platform.h"

#include <memory>
#include <string>

namespace dwell {

// Whether this program runs inside a Wayland session: a Wayland display is named
// (WAYLAND_DISPLAY) and the session does not say it is X11 (XDG_SESSION_TYPE; a session
// started from a console says "tty" or nothing). There XTest would reach X11 programs only.
bool isWaylandSession();

struct WaylandStart {
    std::unique_ptr<Platform> platform;
    // True where the compositor would give an X11 panel the keyboard focus when it is
    // shown or clicked (wlroots compositors): the panels then bypass the window manager
    // (override-redirect) and move themselves when dragged.
    bool panelsBypassWindowManager = false;
};

// Connects to the compositor named by WAYLAND_DISPLAY (displayName when not empty). No
// platform, and in error what the user can do about it, when there is no compositor or it
// offers no way to inject keys.
WaylandStart createWaylandPlatform(std::string& error, const std::string& displayName = {});

}  // namespace dwell
