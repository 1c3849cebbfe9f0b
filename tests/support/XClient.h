#pragma once
// What end-to-end tests ask of the X server besides the session's
// own calls: the PRIMARY selection, which a terminal sets when text is selected in it, and
// a window manager's close. No X11 header is included here.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace dwell::test {

// The PRIMARY selection's text (UTF-8) on display; nullopt when no one owns it or the owner
// does not answer within two seconds.
std::optional<std::string> primarySelection(const std::string& display);

// The names of the protocols a window lists in WM_PROTOCOLS, in its order; empty when it
// lists none or is gone.
std::vector<std::string> windowProtocols(const std::string& display, unsigned long window);

// Asks the window manager to close window (_NET_CLOSE_WINDOW), as a taskbar's close does.
void requestClose(const std::string& display, unsigned long window);

// Whether the window manager has handled every event sent before the call, within timeout:
// it asks for the frame extents of a window of its own (_NET_REQUEST_FRAME_EXTENTS), which
// only a window manager running its event loop answers. After a click on a window whose
// presses the window manager grabs, the release is delivered only when the window manager
// lets the press through; a pointer moved before that would carry the release away.
bool windowManagerAnswers(const std::string& display, std::chrono::milliseconds timeout);

}  // namespace dwell::test
