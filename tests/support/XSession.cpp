#include "support/XSession.h"

#include "support/GnomeShell.h"
#include "support/Spawn.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace dwell::test {
namespace {

using namespace std::chrono_literals;

Display* dpy(void* p)
{
    return static_cast<Display*>(p);
}

std::string windowTitle(Display* d, Window w)
{
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, netName, 0, 4096, False, utf8, &type, &format, &count, &after,
                           &data)
            == Success
        && data) {
        std::string title(reinterpret_cast<char*>(data), count);
        XFree(data);
        if (type == utf8)
            return title;
    }
    // WM_NAME may be Latin-1 or compound text (xterm's choice for non-Latin titles).
    XTextProperty text;
    if (!XGetWMName(d, w, &text) || !text.value)
        return {};
    std::string title;
    char** list = nullptr;
    int items = 0;
    if (Xutf8TextPropertyToTextList(d, &text, &list, &items) >= Success && list && items > 0)
        title = list[0];
    else
        title.assign(reinterpret_cast<char*>(text.value), text.nitems);
    if (list)
        XFreeStringList(list);
    XFree(text.value);
    return title;
}

std::vector<Window> clientList(Display* d, const char* property = "_NET_CLIENT_LIST")
{
    const Atom list = XInternAtom(d, property, False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::vector<Window> out;
    if (XGetWindowProperty(d, DefaultRootWindow(d), list, 0, 65536, False, XA_WINDOW, &type,
                           &format, &count, &after, &data)
            == Success
        && data) {
        const auto* ids = reinterpret_cast<const unsigned long*>(data);
        out.assign(ids, ids + count);
        XFree(data);
    }
    return out;
}

bool windowManagerReady(Display* d)
{
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    bool ready = false;
    if (XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &after, &data)
            == Success
        && data) {
        ready = count == 1;
        XFree(data);
    }
    return ready;
}

// Openbox announces itself before it manages new windows: a window mapped in between stays
// unmanaged for good. Probe windows, one after another, prove when it is ready.
void awaitWindowManagement(Display* d)
{
    auto listed = [d](Window w) {
        const std::vector<Window> clients = clientList(d);
        return std::find(clients.begin(), clients.end(), w) != clients.end();
    };
    waitUntil("the window manager to manage windows", [&] {
        const Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
        XMapWindow(d, probe);
        XSync(d, False);
        const bool managed = waitFor([&] { return listed(probe); }, 500ms);
        XDestroyWindow(d, probe);
        XSync(d, False);
        // Gone from the client list again before the first real window is looked for.
        if (managed)
            waitUntil("the window manager to forget its probe window",
                      [&] { return !listed(probe); });
        return managed;
    });
}

// No key and no mouse binding: an empty <keyboard> and an empty <mouse> section replace
// openbox's default bindings, which grab the press of every button on every client window
// and replay it, so that a release injected right after the press could reach the window
// manager instead of the window. New windows still get the focus, as on a desktop.
constexpr const char* kOpenboxConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus>
    <focusNew>yes</focusNew>
    <followMouse>no</followMouse>
  </focus>
  <desktops>
    <number>1</number>
  </desktops>
  <keyboard>
  </keyboard>
  <mouse>
  </mouse>
</openbox_config>
)";

int ignoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

// Every program of a session carries this variable, naming the session's folder.
constexpr const char* kSessionMark = "DWELL_TEST_SESSION";

// Closes the connection, stops every child's group (clients first, the server last), ends
// whatever the session started that left its groups, and removes the temporary folder.
void shutDown(void*& xdisplay, std::vector<pid_t>& children, std::string& tempDir)
{
    if (xdisplay) {
        XCloseDisplay(dpy(xdisplay));
        xdisplay = nullptr;
    }
    stopGroups(children);
    children.clear();
    if (!tempDir.empty()) {
        // A program may leave the session's groups (the GNOME shell starts ibus-daemon in a
        // group of its own, which then held the test's output open, and ctest waiting on it,
        // long after the session had gone): what still carries the session's mark is ended.
        for (const pid_t stray : processesWithEnvironment(kSessionMark + ("=" + tempDir))) {
            std::fprintf(stderr, "XSession: ending %d, left behind by the session\n", stray);
            kill(stray, SIGKILL);
        }
        std::error_code ec;
        std::filesystem::remove_all(tempDir, ec);
        tempDir.clear();
    }
}

// Reads the display number that Xvfb writes to fd, with a newline, once it accepts
// connections; empty when it did not within kWaitLimit.
std::string readDisplayNumber(int fd)
{
    std::string number;
    const auto end = std::chrono::steady_clock::now() + kWaitLimit;
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            char buf[32];
            const ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0)
                break;
            number.append(buf, static_cast<size_t>(n));
        }
    }
    const auto newline = number.find('\n');
    return newline == std::string::npos ? std::string() : number.substr(0, newline);
}

}  // namespace

XSession::XSession(const std::string& layouts)
    : XSession([&] {
          XSessionOptions options;
          options.layouts = layouts;
          return options;
      }())
{
}

XSession::XSession(const XSessionOptions& options)
{
    char dirTemplate[] = "/tmp/dwell-xsession-XXXXXX";
    if (!mkdtemp(dirTemplate))
        throw std::runtime_error("XSession: cannot create a temporary folder");
    m_tempDir = dirTemplate;
    m_windowManager = options.windowManager;

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        shutDown(m_xdisplay, m_children, m_tempDir);
        throw std::runtime_error("XSession: pipe failed");
    }
    std::vector<std::string> server = {"Xvfb",     "-displayfd", std::to_string(fds[1]),
                                       "-screen",  "0",          options.screen,
                                       "-noreset", "-nolisten",  "tcp"};
    server.insert(server.end(), options.serverArgs.begin(), options.serverArgs.end());
    try {
        m_children.push_back(spawnGroup(server, {}, -1, fds[1]));
    } catch (...) {
        close(fds[0]);
        close(fds[1]);
        shutDown(m_xdisplay, m_children, m_tempDir);
        throw;
    }
    close(fds[1]);
    const std::string number = readDisplayNumber(fds[0]);
    close(fds[0]);

    try {
        if (number.empty())
            throw WaitTimeout("XSession: timed out after " + describeTimeout(kWaitLimit)
                              + " waiting for Xvfb (" + commandText(server)
                              + ") to accept connections");
        m_display = ":" + number;
        if (!xdisplay())
            throw std::runtime_error("XSession: cannot connect to " + m_display);
        if (!options.layouts.empty()) {
            const std::vector<std::string> setxkbmap = {"setxkbmap", "-layout", options.layouts};
            if (runInSession(setxkbmap).status != 0)
                throw std::runtime_error("XSession: " + commandText(setxkbmap) + " failed");
        }
        if (options.windowManager == WindowManager::Openbox)
            startOpenbox();
        else if (options.windowManager == WindowManager::Kwin)
            startKwin();
        else if (options.windowManager == WindowManager::Xfwm4)
            startXfwm4();
        else if (options.windowManager == WindowManager::GnomeShell)
            startGnomeShell(options.layouts);
    } catch (...) {
        shutDown(m_xdisplay, m_children, m_tempDir);
        throw;
    }
}

XSession::~XSession()
{
    shutDown(m_xdisplay, m_children, m_tempDir);
}

void XSession::startOpenbox()
{
    const std::string config = m_tempDir + "/openbox-rc.xml";
    std::ofstream(config) << kOpenboxConfig;
    if (readFile(config) != kOpenboxConfig)
        throw std::runtime_error("XSession: cannot write " + config);
    spawn({"openbox", "--config-file", config});
    awaitWindowManager("openbox");
}

void XSession::startKwin()
{
    // KWin alone sees its home and its bus: the programs under test run as under openbox.
    auto env = makeDesktopHome("kwin");
    env["QT_QPA_PLATFORM"] = "xcb";
    env["KWIN_COMPOSE"] = "N";
    spawn({"kwin_x11", "--replace"}, env);
    awaitWindowManager("kwin_x11");
}

std::map<std::string, std::string> XSession::makeDesktopHome(const std::string& name)
{
    namespace fs = std::filesystem;
    const std::string home = m_tempDir + "/" + name + "-home";
    const std::string runtime = m_tempDir + "/" + name + "-run";
    for (const char* sub : {"/.config", "/.local/share", "/.cache"})
        fs::create_directories(home + sub);
    fs::create_directory(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    std::map<std::string, std::string> env = {{"HOME", home},
                                              {"XDG_CONFIG_HOME", home + "/.config"},
                                              {"XDG_DATA_HOME", home + "/.local/share"},
                                              {"XDG_CACHE_HOME", home + "/.cache"},
                                              {"XDG_RUNTIME_DIR", runtime}};
    // The services the bus starts (dconf, xfconfd, the accessibility bus) inherit its
    // environment, and so write into these folders, never the user's own.
    env["DBUS_SESSION_BUS_ADDRESS"] = startBus(name + "-bus", env);
    return env;
}

std::string XSession::startBus(const std::string& socketName,
                               const std::map<std::string, std::string>& env)
{
    const std::string socket = m_tempDir + "/" + socketName;
    const std::string address = "unix:path=" + socket;
    spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address}, env);
    waitUntil("the private bus at " + socket, [&] { return std::filesystem::exists(socket); });
    return address;
}

void XSession::startXfwm4()
{
    m_desktopEnv = makeDesktopHome("xfce");
    spawn({"xfwm4", "--compositor=off", "--sm-client-disable"});
    awaitWindowManager("xfwm4");
}

void XSession::startGnomeShell(const std::string& layouts)
{
    m_desktopEnv = makeDesktopHome("gnome");
    m_desktopEnv["XDG_CURRENT_DESKTOP"] = "GNOME";
    m_desktopEnv["XDG_SESSION_TYPE"] = "x11";
    m_desktopEnv["GSETTINGS_BACKEND"] = "dconf";

    // The shell asks logind for its session and stops without one. The machine's own system
    // bus is never reached: the shell and everything else here see the private one, and the
    // mock must be on it before the shell starts.
    const std::string systemBus = startBus("gnome-system-bus", m_desktopEnv);
    m_desktopEnv["DBUS_SYSTEM_BUS_ADDRESS"] = systemBus;
    // The system's own python, which has python3-dbusmock, whatever python PATH finds first.
    spawn({"/usr/bin/python3", "-m", "dbusmock", "--system", "--template", "logind"});
    waitUntil("the logind mock on the private system bus", [&] {
        return run({"dbus-send", "--bus=" + systemBus, "--print-reply",
                    "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                    "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.login1"})
                   .find("boolean true")
               != std::string::npos;
    });

    // The shell's banners (at start it warns that it runs as root and that it cannot lock the
    // screen without GNOME's display manager) slide in across the top while the tests click,
    // and a click on a panel was lost as one appeared (2 of 28 runs; none of 40 without it).
    // As for a user who turned banners off, the session shows none.
    for (const std::vector<std::string>& set :
         {std::vector<std::string>{"gsettings", "set", "org.gnome.desktop.input-sources", "sources",
                                   gnomeInputSources(layouts.empty() ? "us" : layouts)},
          std::vector<std::string>{"gsettings", "set", "org.gnome.desktop.notifications",
                                   "show-banners", "false"}})
        if (runInSession(set).status != 0)
            throw std::runtime_error("XSession: " + commandText(set) + " failed");

    spawn({"gnome-shell", "--x11", "--replace", "--sm-disable"});
    awaitWindowManager("gnome-shell");

    leaveGnomeShellOverview([this](const std::vector<std::string>& argv) { return run(argv); });
}

void XSession::awaitWindowManager(const std::string& name)
{
    waitUntil(
        name + " to announce itself (_NET_SUPPORTING_WM_CHECK)",
        [this] { return windowManagerReady(dpy(xdisplay())); }, 30s);
    awaitWindowManagement(dpy(xdisplay()));
}

const char* windowManagerName(WindowManager wm)
{
    // (Xlib's None macro hides the enumerator of that name here.)
    if (wm == WindowManager::Openbox)
        return "Openbox";
    if (wm == WindowManager::Kwin)
        return "Kwin";
    if (wm == WindowManager::Xfwm4)
        return "Xfwm4";
    if (wm == WindowManager::GnomeShell)
        return "GnomeShell";
    return "NoWindowManager";
}

std::string missingWindowManager(WindowManager wm)
{
    if (wm == WindowManager::Kwin && !onPath("kwin_x11"))
        return "kwin-x11";
    if (wm == WindowManager::Openbox && !onPath("openbox"))
        return "openbox";
    if (wm == WindowManager::Xfwm4 && !onPath("xfwm4"))
        return "xfwm4 xfconf";
    if (wm == WindowManager::GnomeShell && !onPath("gnome-shell"))
        return "gnome-shell gsettings-desktop-schemas libglib2.0-bin python3-dbusmock";
    return {};
}

void* XSession::xdisplay()
{
    if (!m_xdisplay) {
        m_xdisplay = XOpenDisplay(m_display.c_str());
        if (m_xdisplay)
            XSetErrorHandler(ignoreXErrors);  // windows vanish while tests look at them
    }
    return m_xdisplay;
}

pid_t XSession::spawn(const std::vector<std::string>& argv,
                      const std::map<std::string, std::string>& env)
{
    auto full = m_desktopEnv;
    for (const auto& [name, value] : env)
        full[name] = value;
    full["DISPLAY"] = m_display;
    full[kSessionMark] = m_tempDir;
    // A developer inside a Wayland session still tests X11: an empty Wayland display keeps
    // the programs on the X11 platform.
    full["WAYLAND_DISPLAY"] = "";
    // Nor does a developer's GNOME session make the programs switch layouts the GNOME way
    // on a desktop that is not GNOME.
    full.try_emplace("XDG_CURRENT_DESKTOP", "");
    // Without a session bus, Qt programs autolaunch one that outlives the test: point them
    // at a bus that is not there instead.
    if (!full.count("DBUS_SESSION_BUS_ADDRESS") && !std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        full["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + m_tempDir + "/no-session-bus";
    const pid_t pid = spawnGroup(argv, full);
    m_children.push_back(pid);
    return pid;
}

void XSession::forget(pid_t pid)
{
    m_children.erase(std::find(m_children.begin(), m_children.end(), pid));
}

int XSession::stop(pid_t pid)
{
    if (std::find(m_children.begin(), m_children.end(), pid) == m_children.end())
        return -1;
    forget(pid);
    return stopGroup(pid);
}

bool XSession::running(pid_t pid)
{
    if (std::find(m_children.begin(), m_children.end(), pid) == m_children.end())
        return false;
    if (!reapGroupWithin(pid, 0ms))
        return true;
    forget(pid);
    return false;
}

int XSession::waitForExit(pid_t pid, std::chrono::milliseconds timeout)
{
    if (std::find(m_children.begin(), m_children.end(), pid) == m_children.end())
        throw std::logic_error("XSession: " + std::to_string(pid) + " is no running child");
    const std::optional<int> status = reapGroupWithin(pid, timeout);
    if (!status)
        throw WaitTimeout("XSession: timed out after " + describeTimeout(timeout)
                          + " waiting for process " + std::to_string(pid) + " to end");
    forget(pid);
    return *status;
}

Finished XSession::runInSession(const std::vector<std::string>& argv)
{
    auto env = m_desktopEnv;
    env["DISPLAY"] = m_display;
    env[kSessionMark] = m_tempDir;
    return runToEnd(argv, env);
}

std::string XSession::run(const std::vector<std::string>& argv)
{
    return runInSession(argv).output;
}

std::string XSession::installProgram(const std::string& name)
{
    const std::string copy = m_tempDir + "/" + name;
    std::filesystem::copy_file(binDir() + "/" + name, copy);
    // The programs find their key-release watcher beside them.
    const std::string guard = m_tempDir + "/deckguard";
    if (!std::filesystem::exists(guard))
        std::filesystem::copy_file(binDir() + "/deckguard", guard);
    return copy;
}

pid_t XSession::startCatTerminal(const std::string& file, const std::string& title)
{
    // The title must stay put: no title changes from the shell or the terminal itself.
    const pid_t pid = spawn({"xterm", "-u8", "-title", title, "-xrm", "XTerm*allowTitleOps: false",
                             "-e", "sh", "-c", "exec cat > \"$1\"", "sh", file},
                            {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}});
    focus(waitForWindow(title));
    // cat has opened the file once it exists: from then on typed lines land in it.
    waitUntil("the terminal \"" + title + "\" to start cat (" + file + " to exist)",
              [&] { return std::filesystem::exists(file); });
    return pid;
}

pid_t XSession::startXev(const std::string& file, const std::string& title)
{
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("XSession: cannot write " + file);
    pid_t pid;
    try {
        pid = spawnGroup({"xev", "-name", title, "-geometry", "300x300+100+100"},
                         {{"DISPLAY", m_display}, {kSessionMark, m_tempDir}}, fd);
    } catch (...) {
        close(fd);
        throw;
    }
    close(fd);
    m_children.push_back(pid);
    waitForWindow(title);
    // xev logs MapNotify once its window is on screen.
    waitUntil("xev \"" + title + "\" to log its MapNotify in " + file,
              [&] { return readFile(file).find("MapNotify") != std::string::npos; });
    return pid;
}

std::optional<unsigned long> XSession::findWindow(const std::string& title)
{
    Display* d = dpy(xdisplay());
    for (Window w : clientList(d))
        if (windowTitle(d, w) == title)
            return w;
    return std::nullopt;
}

unsigned long XSession::waitForWindow(const std::string& title, std::chrono::milliseconds timeout)
{
    // Openbox lists a window as its client before it maps the frame: a click sent in
    // between would land on whatever lies beneath.
    Display* d = dpy(xdisplay());
    std::optional<unsigned long> window;
    waitUntil(
        "a window titled \"" + title + "\" to be managed and on screen",
        [&] {
            window = findWindow(title);
            XWindowAttributes attrs;
            return window && XGetWindowAttributes(d, *window, &attrs)
                   && attrs.map_state == IsViewable;
        },
        timeout);
    return *window;
}

std::optional<Geometry> XSession::geometry(unsigned long window)
{
    Display* d = dpy(xdisplay());
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(d, window, &attrs))
        return std::nullopt;
    int x = 0, y = 0;
    Window child;
    if (!XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child))
        return std::nullopt;
    return Geometry{x, y, attrs.width, attrs.height};
}

bool XSession::stackedAbove(unsigned long upper, unsigned long lower)
{
    const std::vector<Window> stack = clientList(dpy(xdisplay()), "_NET_CLIENT_LIST_STACKING");
    const auto up = std::find(stack.begin(), stack.end(), upper);
    const auto low = std::find(stack.begin(), stack.end(), lower);
    return up != stack.end() && low != stack.end() && up > low;
}

unsigned long XSession::focusedWindow()
{
    Display* d = dpy(xdisplay());
    Window focus = 0;
    int revert;
    XGetInputFocus(d, &focus, &revert);
    if (focus == None || focus == PointerRoot)
        return 0;
    // The focus may rest on a client's inner window: answer the client.
    const std::vector<Window> clients = clientList(d);
    for (Window w = focus; w && w != DefaultRootWindow(d);) {
        if (std::find(clients.begin(), clients.end(), w) != clients.end())
            return w;
        Window root, parent;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &count))
            break;
        if (children)
            XFree(children);
        w = parent;
    }
    return focus;
}

void XSession::focus(unsigned long window)
{
    Display* d = dpy(xdisplay());
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // a pager: the user asked for it
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XSync(d, False);
    std::ostringstream what;
    what << "the focus on window 0x" << std::hex << window;
    waitUntil(what.str(), [&] { return focusedWindow() == window; });
}

void XSession::tapChord(const std::vector<std::string>& keysyms)
{
    Display* d = dpy(xdisplay());
    std::vector<unsigned> keycodes;
    for (const std::string& name : keysyms) {
        const KeySym keysym = XStringToKeysym(name.c_str());
        const unsigned keycode = keysym == NoSymbol ? 0 : XKeysymToKeycode(d, keysym);
        if (keycode == 0)
            throw std::runtime_error("XSession: no key of the keymap carries " + name);
        keycodes.push_back(keycode);
    }
    for (const unsigned keycode : keycodes)
        XTestFakeKeyEvent(d, keycode, True, CurrentTime);
    for (auto it = keycodes.rbegin(); it != keycodes.rend(); ++it)
        XTestFakeKeyEvent(d, *it, False, CurrentTime);
    XSync(d, False);
}

void XSession::movePointer(int x, int y)
{
    Display* d = dpy(xdisplay());
    XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
    XSync(d, False);
}

void XSession::clickButton(int button)
{
    // The window manager binds no button (see kOpenboxConfig), so nothing grabs the press:
    // press and release reach the window under the pointer in the order they were sent.
    Display* d = dpy(xdisplay());
    XTestFakeButtonEvent(d, static_cast<unsigned>(button), True, CurrentTime);
    XTestFakeButtonEvent(d, static_cast<unsigned>(button), False, CurrentTime);
    XSync(d, False);
}

Rect XSession::scaled(const Rect& r) const
{
    // As Qt maps a rectangle to the screen's pixels: corner and size each scaled and rounded.
    const auto s = [this](int v) { return int(std::lround(v * m_panelScale)); };
    return {s(r.x), s(r.y), s(r.width), s(r.height)};
}

void XSession::pointAt(const std::string& window, const std::string& control)
{
    const Rect r = scaled(controlRect(window, control));
    const unsigned long id = waitForWindow(window);
    const std::optional<Geometry> g = geometry(id);
    if (!g)
        throw std::runtime_error("XSession: the window \"" + window + "\" vanished");
    movePointer(g->x + r.centreX(), g->y + r.centreY());
}

void XSession::click(const std::string& window, const std::string& control)
{
    const Rect r = scaled(controlRect(window, control));
    const std::optional<Geometry> g = geometry(waitForWindow(window));
    if (!g)
        throw std::runtime_error("XSession: the window \"" + window + "\" vanished");
    clickAt(g->x + r.centreX(), g->y + r.centreY());
}

void XSession::clickAt(int x, int y)
{
    movePointer(x, y);
    const bool grabsButtons = m_windowManager == WindowManager::Kwin
                              || m_windowManager == WindowManager::Xfwm4
                              || m_windowManager == WindowManager::GnomeShell;
    if (!grabsButtons) {
        clickButton(1);
        return;
    }
    // KWin, xfwm4 and mutter grab the buttons of a window that is not active and lose a click
    // whose motion, press and release come in one instant (tried: KWin 6 of 6 lost, the GNOME
    // shell 4 of 4, xfwm4 5 of 10, where a release 100 ms after the press was enough). A
    // hand's click has a moment between each.
    Display* d = dpy(xdisplay());
    // A busy window manager takes longer than that to read the motion and to hand the press
    // on to the window (the GNOME shell with every core busy lost a click now and then: the
    // panel saw the press and never the release).
    for (const bool press : {true, false}) {
        waitForWindowManager();
        std::this_thread::sleep_for(100ms);
        XTestFakeButtonEvent(d, 1, press ? True : False, CurrentTime);
        XSync(d, False);
    }
}

void XSession::waitForWindowManager()
{
    Display* d = dpy(xdisplay());
    const Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(d, probe, StructureNotifyMask);
    XWindowChanges changes{};
    changes.width = 2;
    XConfigureWindow(d, probe, CWWidth, &changes);
    XSync(d, False);
    const bool answered = waitFor([&] {
        XEvent e;
        XSync(d, False);
        while (XCheckTypedWindowEvent(d, probe, ConfigureNotify, &e))
            if (e.xconfigure.width == 2)
                return true;
        return false;
    });
    XDestroyWindow(d, probe);
    XSync(d, False);
    if (!answered)
        throw WaitTimeout("XSession: the window manager did not answer a configure request");
    if (m_windowManager != WindowManager::GnomeShell)
        return;
    // The shell hands pointer events on from its own queue, after the X events around them:
    // an answer on the session bus comes once its main loop has gone round since.
    const std::string answer =
        run({"gdbus", "call", "--session", "--dest", "org.gnome.Shell", "--object-path",
             "/org/gnome/Shell", "--method", "org.freedesktop.DBus.Properties.Get",
             "org.gnome.Shell", "OverviewActive"});
    if (answer.find("<false>") == std::string::npos)
        throw std::runtime_error("XSession: the GNOME shell answered " + answer
                                 + " where its overview should be closed");
}

void XSession::listenToKeys(unsigned long window)
{
    Display* d = dpy(xdisplay());
    XSelectInput(d, window, KeyPressMask);
    XSync(d, False);
    m_keyPresses[window] = 0;
}

int XSession::keyPressesSeen(unsigned long window)
{
    Display* d = dpy(xdisplay());
    XSync(d, False);
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == KeyPress && m_keyPresses.count(e.xkey.window))
            ++m_keyPresses[e.xkey.window];
    }
    return m_keyPresses[window];
}

unsigned long XSession::windowAt(int x, int y)
{
    Display* d = dpy(xdisplay());
    const Window root = DefaultRootWindow(d);
    const std::vector<Window> clients = clientList(d);
    // Down from the root, through the window manager's frame, to the client under the point.
    Window found = 0;
    for (Window w = root;;) {
        int childX = 0, childY = 0;
        Window child = 0;
        if (!XTranslateCoordinates(d, root, w, x, y, &childX, &childY, &child) || child == 0)
            break;
        if (w == root)
            found = child;  // a window that bypasses the window manager is its own client
        if (std::find(clients.begin(), clients.end(), child) != clients.end()) {
            found = child;
            break;
        }
        w = child;
    }
    return found;
}

unsigned long XSession::pixel(int x, int y)
{
    Display* d = dpy(xdisplay());
    XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        throw std::runtime_error("XSession: cannot read the screen at " + std::to_string(x) + ","
                                 + std::to_string(y));
    const unsigned long value = XGetPixel(image, 0, 0);
    // Xvfb's 24-bit visual: red, green and blue in the masks' usual places.
    const unsigned long rgb =
        (value & image->red_mask) | (value & image->green_mask) | (value & image->blue_mask);
    XDestroyImage(image);
    return rgb;
}

int XSession::keyboardGroup()
{
    XkbStateRec state;
    if (XkbGetState(dpy(xdisplay()), XkbUseCoreKbd, &state) != Success)
        throw std::runtime_error("XSession: cannot read the keyboard's XKB state");
    return state.group;
}

std::vector<int> XSession::keysDown()
{
    Display* d = dpy(xdisplay());
    char keys[32] = {};
    XQueryKeymap(d, keys);
    std::vector<int> down;
    for (int code = 0; code < 256; ++code)
        if (keys[code / 8] & (1 << (code % 8)))
            down.push_back(code);
    return down;
}

bool XSession::buttonsDown()
{
    Display* d = dpy(xdisplay());
    Window root, child;
    int rx, ry, wx, wy;
    unsigned mask = 0;
    XQueryPointer(d, DefaultRootWindow(d), &root, &child, &rx, &ry, &wx, &wy, &mask);
    return (mask & (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask)) != 0;
}

void XSession::screenshot(const std::string& pngPath)
{
    const std::vector<std::string> import = {"import",  "-display", m_display,
                                             "-window", "root",     pngPath};
    if (runInSession(import).status != 0)
        throw std::runtime_error("XSession: " + commandText(import) + " failed");
}

std::string XSession::binDir()
{
    const char* dir = std::getenv("DWELL_BIN_DIR");
    if (!dir || !*dir)
        throw std::runtime_error(
            "DWELL_BIN_DIR is not set: run the end-to-end tests through ctest, which sets it");
    return dir;
}

}  // namespace dwell::test
