#pragma once
// Other applications' toplevel windows, through the wlroots foreign-toplevel list.
//
// The compositor sends the list and every later change of it (a terminal retitles itself at
// each command) whether or not we ask. A connection that nobody reads fills up and the
// compositor drops it, so the list's objects live on an event queue of their own that a
// thread reads all the time. No Wayland header here.

#include "platform/Platform.h"

#include <memory>
#include <string>
#include <vector>

namespace dwell {

class WaylandConnection;

class ToplevelList {
public:
    // Binds the compositor's list and starts its reader; null when the compositor has none
    // (every search then finds nothing).
    static std::unique_ptr<ToplevelList> start(WaylandConnection& connection);
    ~ToplevelList();
    ToplevelList(const ToplevelList&) = delete;
    ToplevelList& operator=(const ToplevelList&) = delete;

    // The calls of the same names on Platform, once every change the compositor had sent
    // before the call is in the list.
    std::vector<WindowId> EnumWindows();
    WindowId FindWindow(const std::string& title);
    std::string GetWindowText(WindowId window, int maxChars);
    // SC_HOTKEY activates the window; SC_RESTORE un-minimises (and activates) it, or takes a
    // window that is not minimised out of its maximised state. False for other commands.
    bool command(WindowId window, uintptr_t command);

    struct State;

private:
    explicit ToplevelList(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

}  // namespace dwell
