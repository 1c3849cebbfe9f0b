#pragma once
// A private X desktop for end-to-end tests: Xvfb on a free display number (-displayfd), a
// window manager that grabs nothing, and the real clients a test needs. Every child leads a
// process group of its own; everything started is stopped again, group by group, when the
// session is destroyed. No X11 header is included here.
//
// Every wait here waits for a condition, never for a time (support/Wait.h). A wait that runs
// out throws WaitTimeout naming what it waited for, which fails the test that way (GoogleTest
// reports the exception and its text), so that no test goes on from a state it only hoped for.

#include "support/Files.h"
#include "support/PanelGeometry.h"
#include "support/ProcessGroup.h"
#include "support/Spawn.h"
#include "support/Wait.h"

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <vector>

namespace dwell::test {

using Geometry = Rect;

enum class WindowManager {
    // Openbox with a configuration of the session's own that binds no key and no mouse
    // button: it grabs no press on a client window, so an injected click goes straight to
    // the window under the pointer, with no moment needed between press and release.
    Openbox,
    // KDE Plasma's window manager (kwin_x11) as a Plasma session runs it, with KWin's own
    // defaults, a session bus and a home folder of its own. It offers focus on click and
    // hides the utility windows of programs that are not active.
    Kwin,
    // Xfce's window manager (xfwm4) without its compositor and session management, with its
    // settings daemon (xfconfd, started by the session bus) in a home folder of its own.
    Xfwm4,
    // The GNOME shell in X11 mode as GNOME on Xorg runs it: its window manager is mutter, and
    // it owns the keyboard layout (it switches the input sources of org.gnome.desktop.input-
    // sources and puts back any group another client locks). A private system bus with a
    // logind mock, a private session bus (dconf and the accessibility bus start on it), the
    // input sources set from the session's layouts before it starts, and its overview left
    // once it has shown it. Every program started in the session sees this desktop's
    // environment (buses, home, XDG_CURRENT_DESKTOP=GNOME).
    GnomeShell,
    // No window manager: nothing manages, places or focuses windows, and there is no client
    // list, so findWindow finds nothing.
    None,
};

// The name of a window manager, for test names and messages.
const char* windowManagerName(WindowManager wm);
// Empty when the window manager is installed; otherwise its Debian package, for a skip.
std::string missingWindowManager(WindowManager wm);

struct XSessionOptions {
    // The one screen Xvfb offers (-screen 0 ...).
    std::string screen = "1280x1024x24";
    // Further Xvfb arguments, e.g. {"-extension", "XTEST"} for a server without XTest.
    // The session always adds -noreset and -nolisten tcp.
    std::vector<std::string> serverArgs;
    WindowManager windowManager = WindowManager::Openbox;
    // Passed to setxkbmap -layout when not empty (e.g. "us,th"); under the GNOME shell, the
    // user's input sources, one XKB source per layout.
    std::string layouts = "us";
};

class XSession {
public:
    // Starts Xvfb and the window manager as the options say; throws std::runtime_error
    // when it cannot.
    explicit XSession(const XSessionOptions& options = {});
    // The default session with these keyboard layouts.
    explicit XSession(const std::string& layouts);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // ":N"
    const std::string& display() const { return m_display; }
    // A fresh temporary folder for this session, removed at the end.
    const std::string& tempDir() const { return m_tempDir; }

    // Starts a program with DISPLAY set (and env added) as the leader of a new process
    // group; the group is stopped at the end.
    pid_t spawn(const std::vector<std::string>& argv,
                const std::map<std::string, std::string>& env = {});
    // Stops one spawned program's process group now (SIGTERM, then SIGKILL after 2 s) and
    // reaps the program. Returns its exit status as waitpid reports it, or -1.
    int stop(pid_t pid);
    // Whether a spawned program is still running. One that ended is reaped, and whatever
    // is left of its process group is killed.
    bool running(pid_t pid);
    // Waits for a spawned program to end by itself and reaps it; its waitpid status.
    // Throws WaitTimeout when it still runs after the timeout.
    int waitForExit(pid_t pid, std::chrono::milliseconds timeout = kWaitLimit);
    // Runs a program to its end with DISPLAY set; returns its standard output. Throws
    // WaitTimeout (after stopping it) when it has not ended within kRunLimit (Spawn.h).
    std::string run(const std::vector<std::string>& argv);

    // A copy of a built program (from DWELL_BIN_DIR) in this session's folder, so that the
    // setting.ini next to it is the test's own, with the key-release watcher (deckguard) beside
    // it as an installed program has it. Returns the copy's path.
    std::string installProgram(const std::string& name);

    // An xterm -u8 (LANG=C.UTF-8) titled title running `cat > file`, given the focus.
    // Returns when its window is mapped and focused. What is typed lands in file.
    pid_t startCatTerminal(const std::string& file, const std::string& title = "target");
    // xev on a window of its own titled title, logging to file. Returns when xev has
    // logged that its window is on screen.
    pid_t startXev(const std::string& file, const std::string& title = "xev-target");

    // Top-level window by exact title (_NET_WM_NAME / WM_NAME), through the WM's client list.
    std::optional<unsigned long> findWindow(const std::string& title);
    // Waits until a window with this title is managed and on screen (viewable); returns it.
    unsigned long waitForWindow(const std::string& title,
                                std::chrono::milliseconds timeout = kWaitLimit);
    std::optional<Geometry> geometry(unsigned long window);
    // Whether the window manager stacks upper above lower (_NET_CLIENT_LIST_STACKING, bottom
    // first); false when either is not in the list.
    bool stackedAbove(unsigned long upper, unsigned long lower);
    // Window that has the input focus (0 when none).
    unsigned long focusedWindow();
    // Asks the window manager to focus window, as a pager does, and waits until it has.
    void focus(unsigned long window);

    // How many times their designed size the programs draw their panels ([Display] Scale):
    // the control rectangles of PanelGeometry.h are in the designs' pixels, and pointAt and
    // click multiply them by this. 1 by default.
    void setPanelScale(double scale) { m_panelScale = scale; }
    double panelScale() const { return m_panelScale; }
    // A control's rectangle (client coordinates) as the screen shows it at panelScale.
    Rect scaled(const Rect& r) const;
    // Presses the keys of these keysyms ("Super_L", "space") in order and releases them in
    // the reverse order, all in one go, with XTest. Throws when the keymap lacks one.
    void tapChord(const std::vector<std::string>& keysyms);

    // Pointer and buttons, injected with XTest as a user would.
    void movePointer(int x, int y);
    void clickButton(int button);
    // Moves the pointer onto the centre of a panel's control (see PanelGeometry.h), once
    // the panel's window is there; click also clicks the left button there.
    void pointAt(const std::string& window, const std::string& control);
    void click(const std::string& window, const std::string& control);
    // Moves the pointer to (x, y) and clicks the left button there, as a hand does: under
    // KWin the press comes a moment after the pointer arrived.
    void clickAt(int x, int y);
    // Returns once the window manager has read every event that came before: a configure request
    // of an unmapped window of this session's goes through the window manager (it redirects
    // them all), which answers in the order its events came; the GNOME shell also answers on
    // the session bus (its overview closed, or this throws).
    void waitForWindowManager();

    // Starts counting the key presses that the server delivers to window; any client may
    // listen to a window's keys next to its owner. For a test that types into a window of
    // the program under test and then clicks the program: once the server has delivered the
    // keys, a click sent afterwards reaches the program after them.
    void listenToKeys(unsigned long window);
    // Key presses delivered to window since listenToKeys.
    int keyPressesSeen(unsigned long window);

    // The top-level window that shows at (x, y): the client inside the window manager's
    // frame there, or a window that bypasses the window manager; 0 over the bare desktop.
    // Shaped windows count only where their shape is.
    unsigned long windowAt(int x, int y);

    // The colour on screen at (x, y), as 0xRRGGBB.
    unsigned long pixel(int x, int y);

    // The keyboard's XKB group now: the index of the layout it types with.
    int keyboardGroup();

    // Keycodes that the server holds down right now (XQueryKeymap). Empty when none.
    std::vector<int> keysDown();
    // Whether any pointer button is held now.
    bool buttonsDown();

    // Saves a PNG of the whole screen.
    void screenshot(const std::string& pngPath);

    // The folder that holds the built programs (DWELL_BIN_DIR); throws when it is not set.
    static std::string binDir();

private:
    // Runs a program to its end with DISPLAY and the desktop's environment.
    Finished runInSession(const std::vector<std::string>& argv);
    void forget(pid_t pid);
    void startOpenbox();
    void startKwin();
    void startXfwm4();
    void startGnomeShell(const std::string& layouts);
    // A home folder, XDG folders and a runtime folder under the session's folder, and a session
    // bus whose activated services see them; returns their variables.
    std::map<std::string, std::string> makeDesktopHome(const std::string& name);
    // A dbus-daemon on a socket of that name in the session's folder, with env added to its
    // environment; returns its address once it listens.
    std::string startBus(const std::string& socketName,
                         const std::map<std::string, std::string>& env);
    void awaitWindowManager(const std::string& name);

    WindowManager m_windowManager = WindowManager::Openbox;
    double m_panelScale = 1.0;
    std::string m_display;
    std::string m_tempDir;
    std::vector<pid_t> m_children;
    std::map<unsigned long, int> m_keyPresses;
    // What every program of this session finds in its environment beside DISPLAY.
    std::map<std::string, std::string> m_desktopEnv;
    void* m_xdisplay = nullptr;  // Display*, opened on demand
    void* xdisplay();
};

}  // namespace dwell::test
