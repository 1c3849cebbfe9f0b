#pragma once
// A private headless sway for end-to-end tests: a compositor of its own in a runtime folder
// of its own, run by an unprivileged user (sway refuses to run as root; as root the test runs
// it, and every client that talks to its XWayland, as "nobody"), with XWayland for the X11
// panels. Everything started is stopped again, group by group, when the session ends. Every
// wait waits for a condition and throws naming it when it runs out (support/Wait.h).

#include "SessionUser.h"

#include "support/Files.h"
#include "support/Wait.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace dwell::test {

class SwaySession {
public:
    // Empty when everything the session needs is installed; otherwise what is missing, for
    // the test's skip message.
    static std::string missingPackages();

    // Starts sway with one 1280x800 output; throws std::runtime_error when it cannot.
    SwaySession();
    ~SwaySession();
    SwaySession(const SwaySession&) = delete;
    SwaySession& operator=(const SwaySession&) = delete;

    // The session's folder, writable by the session's user; removed at the end.
    const std::string& dir() const { return m_dir; }
    // The compositor's socket, absolute: this process may connect to it as well.
    std::string waylandSocket() const;
    // The X display of sway's XWayland (":N").
    const std::string& xDisplay() const { return m_xDisplay; }

    // Starts argv as the session's user, in its session (WAYLAND_DISPLAY, DISPLAY,
    // XDG_RUNTIME_DIR, XDG_SESSION_TYPE=wayland) with env added, as the leader of a new
    // process group that the session stops at its end.
    pid_t spawn(const std::vector<std::string>& argv,
                const std::map<std::string, std::string>& env = {});
    // Runs a program as the session's user to its end; its standard output.
    std::string run(const std::vector<std::string>& argv);
    // SIGKILL to a spawned program, reaped at once.
    void kill(pid_t pid);

    // swaymsg with these arguments; its output.
    std::string swaymsg(const std::vector<std::string>& args);
    // The app_id of the Wayland window that has the keyboard focus; empty when none.
    std::string focusedAppId();
    // A foot terminal with this app_id running command under sh, tiled; returns when
    // sway lists it and it has the focus.
    pid_t startFoot(const std::string& appId, const std::string& command);
    // Sets the focus to the window with this app_id and waits until it has it.
    void focus(const std::string& appId);
    // The virtual keyboards that sway lists as input devices.
    int virtualKeyboards();
    // The active layout index of each virtual keyboard.
    std::vector<int> virtualKeyboardLayouts();

    // The seat's cursor, as a hand would move it.
    void movePointer(int x, int y);
    // The cursor onto a spot of an XWayland window, and a click there. sway hands the
    // pointer to a surface only on a motion over it, never to one that maps under a still
    // cursor: the cursor is set again until XWayland itself reports its pointer at the spot,
    // so that the panel, not what lay under it before it mapped, gets what follows.
    void pointAtXWindow(int x, int y);
    // A click presses and releases button 1.
    void clickXWindow(int x, int y);

    // Where an X11 window of XWayland with this exact name is, once it is mapped there.
    ScreenRect waitForXWindow(const std::string& name,
                              std::chrono::milliseconds timeout = kWaitLimit);

private:
    std::vector<std::string> asUser(std::vector<std::string> argv,
                                    const std::map<std::string, std::string>& env) const;

    std::string m_dir;
    std::string m_runtimeDir;
    std::string m_xDisplay;
    std::string m_ipcSocket;
    bool m_dropPrivileges = false;
    pid_t m_sway = -1;
    std::vector<pid_t> m_children;
};

}  // namespace dwell::test
