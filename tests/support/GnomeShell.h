#pragma once
// What the tests' GNOME shell sessions share, on X11 and on Wayland alike: the user's input
// sources as GNOME's settings keep them, and the way out of the overview the shell starts in.

#include <functional>
#include <string>
#include <vector>

namespace dwell::test {

// Layouts ("us,th") as org.gnome.desktop.input-sources keeps them:
// "[('xkb', 'us'), ('xkb', 'th')]".
std::string gnomeInputSources(const std::string& layouts);

// How a session runs a program in it to its end: its standard output.
using RunInSession = std::function<std::string(const std::vector<std::string>&)>;

// The shell ends its start in the overview, where no window takes the focus: waits until the
// shell shows it, then leaves it by setting the shell's own OverviewActive, and waits until
// it is left. Throws WaitTimeout (support/Wait.h) naming the step that did not come.
void leaveGnomeShellOverview(const RunInSession& run);

}  // namespace dwell::test
