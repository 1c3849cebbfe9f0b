// Opening the display, checking what the server offers, the object's lifetime, and the
// release of whatever it still holds pressed.

#include "X11Platform.h"

#include "X11PlatformImpl.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>

namespace dwell {
namespace {

bool g_trappedError = false;

int recordError(Display*, XErrorEvent*)
{
    g_trappedError = true;
    return 0;
}

}  // namespace

XErrorTrap::XErrorTrap(_XDisplay* display)
    : m_display(display),
      m_previous(reinterpret_cast<void (*)()>(XSetErrorHandler(recordError))),
      m_failedBefore(g_trappedError)
{
    g_trappedError = false;
}

XErrorTrap::~XErrorTrap()
{
    XSync(m_display, False);
    XSetErrorHandler(reinterpret_cast<XErrorHandler>(m_previous));
    g_trappedError = m_failedBefore || g_trappedError;
}

bool XErrorTrap::failed()
{
    XSync(m_display, False);
    return g_trappedError;
}

std::unique_ptr<Platform> createX11Platform(std::string& error)
{
    const std::string guard = HeldInputGuard::findProgram();
    if (guard.empty())
        std::fprintf(stderr, "deckguard is not installed beside this program: keys held when "
                             "it crashes would stay held\n");
    const LayoutSwitching layouts = gnomeOwnsKeyboardLayout(std::getenv("XDG_CURRENT_DESKTOP"))
                                        ? LayoutSwitching::Gnome
                                        : LayoutSwitching::Xkb;
    return createX11Platform(std::string(), error, guard, layouts);
}

std::unique_ptr<Platform> createX11Platform(const std::string& displayName, std::string& error,
                                            const std::string& guardProgram,
                                            LayoutSwitching layouts)
{
    const char* name = displayName.empty() ? std::getenv("DISPLAY") : displayName.c_str();
    if (!name || !*name) {
        error = "No X display: DISPLAY is not set; run the program inside an X11 session";
        return nullptr;
    }
    Display* display = XOpenDisplay(name);
    if (!display) {
        error = std::string("Cannot open the X display ") + name
                + ": check that the X server runs and that DISPLAY (and XAUTHORITY) are right";
        return nullptr;
    }
    int eventBase, errorBase, major, minor;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
        XCloseDisplay(display);
        error = "XTest extension missing: keys cannot be sent; start the X server with XTEST";
        return nullptr;
    }
    int opcode;
    major = XkbMajorVersion;
    minor = XkbMinorVersion;
    if (!XkbQueryExtension(display, &opcode, &eventBase, &errorBase, &major, &minor)) {
        XCloseDisplay(display);
        error = "XKEYBOARD extension missing: input languages cannot be switched; start the X "
                "server with XKB";
        return nullptr;
    }
    error.clear();
    auto platform = std::make_unique<X11Platform>(display, layouts);
    if (!guardProgram.empty()) {
        std::string guardError;
        if (!platform->startGuard(guardProgram, DisplayString(display), guardError))
            std::fprintf(stderr,
                         "cannot start %s: keys held when this program crashes would "
                         "stay held\n",
                         guardError.c_str());
    }
    return platform;
}

X11Platform::X11Platform(_XDisplay* display, LayoutSwitching layouts)
    : m_display(display), m_layoutSwitching(layouts)
{
    // Input injected by this client must not be held up by another client's server grab.
    XTestGrabControl(m_display, True);
}

bool X11Platform::startGuard(const std::string& program, const std::string& display,
                             std::string& error)
{
    return m_guard.start(program, display, error);
}

void X11Platform::sync()
{
    XSync(m_display, False);
    while (XEventsQueued(m_display, QueuedAlready) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
    }
}

void X11Platform::ReleaseAllHeld()
{
    if (m_keysHeld.empty() && m_buttonsHeld.empty())
        return;
    for (unsigned keycode : m_keysHeld)
        XTestFakeKeyEvent(m_display, keycode, False, CurrentTime);
    for (unsigned button : m_buttonsHeld)
        XTestFakeButtonEvent(m_display, button, False, CurrentTime);
    sync();
    // The watcher hears of the releases only once the server has them.
    for (unsigned keycode : m_keysHeld)
        m_guard.released(HeldInputRecord::Key, keycode);
    for (unsigned button : m_buttonsHeld)
        m_guard.released(HeldInputRecord::Button, button);
    m_keysHeld.clear();
    m_buttonsHeld.clear();
}

X11Platform::~X11Platform()
{
    ReleaseAllHeld();
    XCloseDisplay(m_display);
}

}  // namespace dwell
