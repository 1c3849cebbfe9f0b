#pragma once
// Keys and buttons through GNOME's own remote desktop: org.gnome.Mutter.RemoteDesktop on the
// session bus (Mutter offers no Wayland protocol for it). One session for the program's life:
// only the D-Bus peer that made a session may use it, and Mutter ends the session, releasing
// whatever it held, when that connection closes (measured on Mutter 43.8: a key held by a
// killed program comes up), so no watcher is needed. Keys go as keycodes through the desktop's
// keymap, which the model mirrors from GNOME's input sources; buttons at the pointer.
//
// The interface is Mutter's private one (no compatibility promise); sandboxed programs cannot
// reach it.

#include "Injector.h"

#include <memory>
#include <string>

namespace dwell {

// Whether the session bus has Mutter's remote desktop.
bool mutterRemoteDesktopOffered();

// Opens the session and warms it up (a new session's first events are lost until the
// desktop has taken its new keyboard: a Shift press and release go first, and the session is
// ready once the desktop has seen them). Null, with the reason in error, when Mutter refuses.
std::unique_ptr<Injector> makeMutterInjector(KeymapModel& model, std::string& error);

}  // namespace dwell
