#pragma once
// Keys and buttons through KWin's fake input (org_kde_kwin_fake_input), which KWin offers
// only to an installed program that a desktop entry names. The keys go through KWin's own
// layout; the model keeps our record of the group. KWin keeps a fake-input client's keys and
// buttons pressed after the client is gone, so the release watcher (deckguard) is told of
// every press before it is sent and of every release once it has been handed to KWin, and
// releases what a killed program held through fake input of its own (WaylandGuard.h).

#include "Injector.h"

#include <memory>
#include <string>

namespace dwell {

class WaylandConnection;

// Binds fake input on the connection, authenticates, and starts the watcher guardProgram
// (none when empty) for displayName (empty: WAYLAND_DISPLAY). Null, with the reason in
// error, when KWin refuses.
std::unique_ptr<Injector> makeFakeInputInjector(WaylandConnection& connection,
                                                const std::string& displayName,
                                                const std::string& guardProgram,
                                                std::string& error);

}  // namespace dwell
