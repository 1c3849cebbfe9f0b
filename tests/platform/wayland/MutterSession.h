#pragma once
// A private headless GNOME compositor for end-to-end tests: Mutter's headless backend with one
// 1280x800 virtual monitor, a session bus and a runtime folder of its own, run by an
// unprivileged user ("nobody" when the test runs as root, whose programs then run as that user
// too: the session bus admits its own user only), with Mutter's XWayland for the X11 panels.
// The pointer is the test's hand: a remote-desktop session of its own (mutter-hand), moved and
// clicked as a hand would. Everything started is stopped again, group by group, when the
// session ends; every wait waits for a condition and throws naming it when it runs out.

#include "SessionUser.h"

#include "support/Wait.h"

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace dwell::test {

class MutterSession {
public:
    // Empty when everything the session needs is installed; otherwise what is missing, for
    // the test's skip message.
    static std::string missingPackages();

    // Starts the bus, Mutter and the hand; throws std::runtime_error when it cannot.
    // desktopLayouts ("th,us"), when not empty, is the desktop's keymap, its first layout
    // active: the user's GNOME input sources, and the system layout (org.freedesktop.locale1,
    // mocked on a private system bus) that Mutter without the shell types with.
    explicit MutterSession(const std::string& desktopLayouts = {});
    // The whole GNOME shell in its headless mode instead of Mutter alone, as a GNOME session
    // runs it: it owns the input sources (inputSources, "us,th": the user's, the first active)
    // and switches them on its own binding; it asks logind (mocked on a private system bus)
    // for its session, starts IBus and begins in its overview, which is left before this
    // returns.
    struct GnomeShell {
        std::string inputSources;
    };
    explicit MutterSession(const GnomeShell& shell);
    // What the shell needs beyond missingPackages().
    static std::string missingShellPackages();
    // The user's input sources as gsettings prints them.
    std::string inputSources();
    ~MutterSession();
    MutterSession(const MutterSession&) = delete;
    MutterSession& operator=(const MutterSession&) = delete;

    // The session's folder, writable by the session's user; removed at the end.
    const std::string& dir() const { return m_dir; }
    // The X display of Mutter's XWayland (":N").
    const std::string& xDisplay() const { return m_xDisplay; }
    // Mutter's log so far.
    std::string log() const;

    // Starts argv as the session's user, in its session (WAYLAND_DISPLAY, DISPLAY, XAUTHORITY,
    // XDG_RUNTIME_DIR, DBUS_SESSION_BUS_ADDRESS, XDG_SESSION_TYPE=wayland) with env added, as
    // the leader of a new process group that the session stops at its end.
    pid_t spawn(const std::vector<std::string>& argv,
                const std::map<std::string, std::string>& env = {});
    // Runs a program as the session's user to its end; its standard output.
    std::string run(const std::vector<std::string>& argv);
    // SIGKILL to a spawned program, reaped at once.
    void kill(pid_t pid);

    // Milliseconds since the desktop last saw input (Mutter's idle monitor).
    long idleMs();

    // The pointer onto x, y, as a hand moves it (from the screen's top-left corner, where the
    // edges stop it).
    void movePointer(int x, int y);
    // The pointer onto a spot of an XWayland window: moved again until XWayland itself
    // reports its pointer at the spot over one of its windows, so that the window under it
    // has the pointer.
    void pointAtXWindow(int x, int y);
    // Presses and releases a button (272 left) wherever the pointer is.
    void press(int button = 272);
    void release(int button = 272);
    void clickXWindow(int x, int y);
    // Presses and releases a key (evdev code) through the hand's own session, long started.
    void tapKey(int evdev);

    // Where an X11 window of XWayland with this exact name is, once it is mapped there.
    ScreenRect waitForXWindow(const std::string& name,
                              std::chrono::milliseconds timeout = kWaitLimit);

private:
    std::vector<std::string> asUser(const std::vector<std::string>& argv,
                                    const std::map<std::string, std::string>& env) const;
    void tellHand(const std::string& command);
    void startSystemLayouts(const std::string& layouts);
    void setInputSources(const std::string& layouts);
    void startBus();
    // Stops everything started, the last first.
    void stopAll();
    // Starts the private system bus; the environment that names it.
    std::map<std::string, std::string> startSystemBus();
    // Makes the session's folder and bus, then startDesktop; everything stopped again when
    // it throws.
    explicit MutterSession(const std::function<void(MutterSession&)>& startDesktop);
    void startShell(const GnomeShell& shell);
    // Starts the compositor (mutter or gnome-shell, headless, with the system bus's
    // environment) and the test's hand, once XWayland is up.
    void start(const std::string& compositor);

    std::string m_dir;
    std::string m_xDisplay;
    std::string m_xAuthority;
    bool m_dropPrivileges = false;
    pid_t m_bus = -1;
    pid_t m_systemBus = -1;
    pid_t m_locale = -1;
    pid_t m_logind = -1;
    pid_t m_mutter = -1;
    pid_t m_hand = -1;
    int m_handSocket = -1;
    std::vector<pid_t> m_children;
    // Mutter's own environment beyond the session's: the private system bus, when there is one.
    std::map<std::string, std::string> m_systemEnv;
};

}  // namespace dwell::test
