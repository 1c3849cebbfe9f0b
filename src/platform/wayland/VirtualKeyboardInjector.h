#pragma once
// Keys and buttons through the wlroots virtual keyboard and virtual pointer (sway, Hyprland,
// labwc, Wayfire, river). The keymap is ours: the model's US English and Thai (and what is
// loaded later), uploaded by us, with the group chosen by us, so Thai types even where the
// desktop has no Thai layout. wlroots compositors take modifiers only from the modifiers
// request (a pressed Shift key alone does not shift), so every change of the model's state is
// sent. A destroyed virtual keyboard's keys are released by the compositor itself, so no
// watcher is needed.

#include "Injector.h"

#include <memory>
#include <string>

namespace dwell {

class WaylandConnection;

// Makes the virtual keyboard (and the virtual pointer, where offered) on the connection and
// uploads the model's keymap. Null, with the reason in error, when the compositor refuses.
std::unique_ptr<Injector> makeVirtualKeyboardInjector(WaylandConnection& connection,
                                                      KeymapModel& model, std::string& error);

}  // namespace dwell
