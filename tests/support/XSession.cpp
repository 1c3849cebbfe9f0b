#include "support/XSession.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace dwell::test {
namespace {

using namespace std::chrono_literals;

Display* dpy(void* p) { return static_cast<Display*>(p); }

// The current environment with overrides applied, as posix_spawn wants it.
std::vector<std::string> makeEnv(const std::map<std::string, std::string>& overrides)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (!overrides.count(name))
            env.push_back(entry);
    }
    for (const auto& [name, value] : overrides)
        env.push_back(name + "=" + value);
    return env;
}

std::vector<char*> cstrings(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (std::string& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Starts argv with the given environment. stdoutFd, when not -1, becomes the child's
// standard output; keepFd, when not -1, is inherited under its own number.
pid_t spawnWith(std::vector<std::string> argv, const std::map<std::string, std::string>& env,
                int stdoutFd = -1, int keepFd = -1)
{
    if (argv.empty())
        throw std::runtime_error("XSession: empty command");
    std::vector<std::string> envStrings = makeEnv(env);
    std::vector<char*> args = cstrings(argv);
    std::vector<char*> envp = cstrings(envStrings);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd != -1)
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    if (keepFd != -1)
        posix_spawn_file_actions_adddup2(&actions, keepFd, keepFd);  // clears close-on-exec
    // A test's own standard input is no business of its clients.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    // Each child leads its own process group, so a terminal signal to the test does not
    // reach it twice and stop() can reach its helpers too.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);

    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0)
        throw std::runtime_error("XSession: cannot start " + argv[0] + ": " + std::strerror(rc));
    return pid;
}

// Waits for pid to end within timeout; its status, or nullopt when it still runs.
std::optional<int> waitExit(pid_t pid, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return status;
        if (r < 0)
            return -1;
        if (std::chrono::steady_clock::now() >= end)
            return std::nullopt;
        std::this_thread::sleep_for(10ms);
    }
}

int terminate(pid_t pid)
{
    kill(pid, SIGTERM);
    if (auto status = waitExit(pid, 2s))
        return *status;
    kill(pid, SIGKILL);
    int status = 0;
    return waitpid(pid, &status, 0) == pid ? status : -1;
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
                           &data) == Success &&
        data) {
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

std::vector<Window> clientList(Display* d)
{
    const Atom list = XInternAtom(d, "_NET_CLIENT_LIST", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::vector<Window> out;
    if (XGetWindowProperty(d, DefaultRootWindow(d), list, 0, 65536, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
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
    if (XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
        ready = count == 1;
        XFree(data);
    }
    return ready;
}

// Openbox announces itself before it manages new windows: a window mapped in between stays
// unmanaged for good. Probe windows, one after another, prove when it is ready.
bool windowManagerManages(Display* d)
{
    auto listed = [d](Window w) {
        const std::vector<Window> clients = clientList(d);
        return std::find(clients.begin(), clients.end(), w) != clients.end();
    };
    const auto end = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < end) {
        const Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
        XMapWindow(d, probe);
        XSync(d, False);
        const bool managed = XSession::waitFor([&] { return listed(probe); }, 500ms);
        XDestroyWindow(d, probe);
        XSync(d, False);
        if (managed) {
            // Gone from the client list again before the first real window is looked for.
            XSession::waitFor([&] { return !listed(probe); });
            return true;
        }
    }
    return false;
}

int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

// Closes the connection, stops every child (clients first, the server last) and removes the
// temporary folder.
void shutDown(void*& xdisplay, std::vector<pid_t>& children, std::string& tempDir)
{
    if (xdisplay) {
        XCloseDisplay(dpy(xdisplay));
        xdisplay = nullptr;
    }
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        terminate(*it);
    children.clear();
    if (!tempDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir, ec);
        tempDir.clear();
    }
}

}  // namespace

XSession::XSession(const std::string& layouts)
{
    char dirTemplate[] = "/tmp/dwell-xsession-XXXXXX";
    if (!mkdtemp(dirTemplate))
        throw std::runtime_error("XSession: cannot create a temporary folder");
    m_tempDir = dirTemplate;

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("XSession: pipe failed");
    try {
        m_children.push_back(spawnWith({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen",
                                        "0", "1280x1024x24", "-noreset", "-nolisten", "tcp"},
                                       {}, -1, fds[1]));
    } catch (...) {
        close(fds[0]);
        close(fds[1]);
        std::filesystem::remove_all(m_tempDir);
        throw;
    }
    close(fds[1]);

    // Xvfb writes the display number and a newline once it accepts connections.
    std::string number;
    const auto end = std::chrono::steady_clock::now() + 15s;
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            char buf[32];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0)
                break;
            number.append(buf, static_cast<size_t>(n));
        }
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        for (pid_t pid : m_children)
            terminate(pid);
        std::filesystem::remove_all(m_tempDir);
        throw std::runtime_error("XSession: Xvfb did not start");
    }
    m_display = ":" + number.substr(0, number.find('\n'));

    try {
        if (!xdisplay())
            throw std::runtime_error("XSession: cannot connect to " + m_display);
        if (!layouts.empty())
            run({"setxkbmap", "-layout", layouts});
        m_children.push_back(spawn({"openbox"}));
        if (!waitFor([this] { return windowManagerReady(dpy(xdisplay())); }) ||
            !windowManagerManages(dpy(xdisplay())))
            throw std::runtime_error("XSession: openbox did not start");
    } catch (...) {
        shutDown(m_xdisplay, m_children, m_tempDir);
        throw;
    }
}

XSession::~XSession() { shutDown(m_xdisplay, m_children, m_tempDir); }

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
    auto full = env;
    full["DISPLAY"] = m_display;
    const pid_t pid = spawnWith(argv, full);
    m_children.push_back(pid);
    return pid;
}

int XSession::stop(pid_t pid)
{
    auto it = std::find(m_children.begin(), m_children.end(), pid);
    if (it == m_children.end())
        return -1;
    m_children.erase(it);
    return terminate(pid);
}

bool XSession::running(pid_t pid)
{
    if (std::find(m_children.begin(), m_children.end(), pid) == m_children.end())
        return false;
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == 0)
        return true;
    // It ended (and is reaped now): nothing left to stop.
    m_children.erase(std::find(m_children.begin(), m_children.end(), pid));
    return false;
}

std::string XSession::run(const std::vector<std::string>& argv)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("XSession: pipe failed");
    pid_t pid;
    try {
        pid = spawnWith(argv, {{"DISPLAY", m_display}}, fds[1]);
    } catch (...) {
        close(fds[0]);
        close(fds[1]);
        throw;
    }
    close(fds[1]);
    std::string out;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n > 0)
            out.append(buf, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return out;
}

bool XSession::waitFor(const std::function<bool()>& pred, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (pred())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(20ms);
    }
}

pid_t XSession::startCatTerminal(const std::string& file, const std::string& title)
{
    // The title must stay put: no title changes from the shell or the terminal itself.
    const pid_t pid = spawn({"xterm", "-u8", "-title", title, "-xrm", "XTerm*allowTitleOps: false",
                             "-e", "sh", "-c", "exec cat > \"$1\"", "sh", file},
                            {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}});
    std::optional<unsigned long> window;
    if (!waitFor([&] { return (window = findWindow(title)).has_value(); }))
        throw std::runtime_error("XSession: the terminal \"" + title + "\" did not appear");
    focus(*window);
    if (!waitFor([&] { return focusedWindow() == *window; }))
        throw std::runtime_error("XSession: the terminal \"" + title + "\" did not get the focus");
    // cat has opened the file once it exists: from then on typed lines land in it.
    if (!waitFor([&] { return std::filesystem::exists(file); }))
        throw std::runtime_error("XSession: the terminal \"" + title + "\" did not start cat");
    return pid;
}

pid_t XSession::startXev(const std::string& file, const std::string& title)
{
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("XSession: cannot write " + file);
    pid_t pid;
    try {
        pid = spawnWith({"xev", "-name", title, "-geometry", "300x300+100+100"},
                        {{"DISPLAY", m_display}}, fd);
    } catch (...) {
        close(fd);
        throw;
    }
    close(fd);
    m_children.push_back(pid);
    std::optional<unsigned long> window;
    if (!waitFor([&] { return (window = findWindow(title)).has_value(); }))
        throw std::runtime_error("XSession: xev \"" + title + "\" did not appear");
    // xev logs MapNotify once its window is on screen.
    waitFor([&] { return readFile(file).find("MapNotify") != std::string::npos; });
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
    XSendEvent(d, DefaultRootWindow(d), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(d, False);
    waitFor([&] { return focusedWindow() == window; }, 5s);
}

void XSession::movePointer(int x, int y)
{
    Display* d = dpy(xdisplay());
    XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
    XSync(d, False);
}

void XSession::clickButton(int button)
{
    // As a hand clicks: down, a moment, up. The window manager grabs a press on a client
    // window and replays it; a release injected in the same instant can reach the window
    // manager instead of the window, and the click is lost.
    Display* d = dpy(xdisplay());
    XTestFakeButtonEvent(d, static_cast<unsigned>(button), True, CurrentTime);
    XSync(d, False);
    waitFor([] { return false; }, std::chrono::milliseconds(60));
    XTestFakeButtonEvent(d, static_cast<unsigned>(button), False, CurrentTime);
    XSync(d, False);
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
    run({"import", "-display", m_display, "-window", "root", pngPath});
}

std::string XSession::readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string XSession::binDir()
{
    const char* dir = std::getenv("DWELL_BIN_DIR");
    return dir ? dir : "";
}

}  // namespace dwell::test
