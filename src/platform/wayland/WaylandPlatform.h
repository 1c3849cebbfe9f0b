#pragma once
// The Platform of a Wayland desktop. Keys and pointer buttons go through one injector, the
// first way the desktop offers (InjectorChoice.h): the wlroots virtual keyboard and pointer,
// KWin's fake input, or GNOME's remote desktop. Windows are found and activated through the
// wlroots foreign-toplevel list. Programs, volume, CD door and shutdown come from the Linux
// services, as on X11. The panels themselves stay X11 windows under XWayland.
// No Wayland header may be included here: they stay in this folder's .cpp files.

#include "platform/PlatformStart.h"

#include <string>

namespace dwell {

// Connects to the compositor named by WAYLAND_DISPLAY (displayName when not empty) and picks
// the injector. The platform with the window policy of its injector, or in error what the
// user can do about it when there is no compositor or it offers no way to send keys.
PlatformStart createWaylandPlatform(const std::string& displayName = {});

}  // namespace dwell
