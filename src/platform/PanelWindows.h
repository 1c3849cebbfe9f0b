#pragma once
// What the two programs of the suite learn of each other's windows, and only through the
// display server: each window of the suite carries a notice of its controls, and each program
// reads the notices of the windows on screen. tapdeck and clickdeck share no other state, so
// this is how a panel of one avoids covering the controls of the other.
//
// Coordinates are the display server's own pixels (device pixels). Implementations:
// X11PanelWindows (src/platform/x11), and tests' fakes. Nothing here depends on X11 or Qt.

#include "platform/Platform.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dwell {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// What a window of the suite says of itself.
struct PanelNotice {
    enum Flag : uint32_t {
        // Its controls are never to be covered (the launcher's buttons).
        KeepUncovered = 1u << 0,
        // A keyboard: the dialogs typed into with it are placed beside it.
        Keyboard = 1u << 1,
    };
    uint32_t flags = 0;
    // Its controls, relative to the window's own top-left corner (inside any frame).
    std::vector<PixelRect> controls;
    friend bool operator==(const PanelNotice&, const PanelNotice&) = default;
};

// A window of the suite on the screen.
struct SuiteWindow {
    WindowId window = 0;  // the window that carries the notice
    std::string title;
    PixelRect frame;   // on the screen, with the frame a window manager put around it
    PixelRect client;  // on the screen, the window itself
    PanelNotice notice;
};

class PanelWindows {
public:
    virtual ~PanelWindows() = default;
    // Puts the notice on one of this program's windows (replacing the one it had).
    virtual void publish(WindowId window, const PanelNotice& notice) = 0;
    // Every window on the screen (mapped and viewable) that carries a notice, this program's
    // own included, from the bottom of the stacking order to the top.
    virtual std::vector<SuiteWindow> list() = 0;
};

}  // namespace dwell
