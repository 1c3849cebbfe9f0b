// Opening the display, checking what the server offers, the object's lifetime, and the
// release of whatever it still holds pressed.

#include "X11Platform.h"

#include "X11PlatformImpl.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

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

namespace {

std::unique_ptr<X11Platform> openX11Platform(const std::string& displayName, std::string& error)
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
    return std::make_unique<X11Platform>(display);
}

}  // namespace

std::unique_ptr<Platform> createX11Platform(std::string& error)
{
    auto platform = openX11Platform(std::string(), error);
    if (!platform)
        return nullptr;
    // A watcher that is missing or cannot start is logged and told to the program's box by
    // the guard; the platform works without it.
    std::string guardError;
    platform->startGuard(HeldInputGuard::findProgram(), DisplayString(platform->display()),
                         guardError);
    return platform;
}

std::unique_ptr<Platform> createX11Platform(const std::string& displayName, std::string& error,
                                            const std::string& guardProgram)
{
    auto platform = openX11Platform(displayName, error);
    if (platform && !guardProgram.empty()) {
        std::string guardError;
        platform->startGuard(guardProgram, DisplayString(platform->display()), guardError);
    }
    return platform;
}

X11Platform::X11Platform(_XDisplay* display) : m_display(display)
{
    // Input injected by this client must not be held up by another client's server grab.
    XTestGrabControl(m_display, True);
    if (!watchButtonPresses())
        std::fprintf(stderr, "XInput 2 missing: word prediction cannot tell a click in another "
                             "window and keeps its context until a key or a focus change "
                             "resets it\n");
}

bool X11Platform::watchButtonPresses()
{
    int event, error;
    if (!XQueryExtension(m_display, "XInputExtension", &m_xiOpcode, &event, &error)) {
        m_xiOpcode = -1;
        return false;
    }
    // From XInput 2.1 on, raw events come to every client that asks, also while another
    // client holds a grab (a menu, a drag); a client of 2.0 gets none then.
    int major = 2, minor = 2;
    if (XIQueryVersion(m_display, &major, &minor) != Success || (major == 2 && minor < 1)) {
        m_xiOpcode = -1;
        return false;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawButtonPress);
    XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
    XISelectEvents(m_display, DefaultRootWindow(m_display), &mask, 1);
    sync();
    return true;
}

unsigned X11Platform::MouseButtonPresses()
{
    sync();
    return m_buttonPresses;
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
        XGenericEventCookie* cookie = &event.xcookie;
        if (m_xiOpcode < 0 || cookie->type != GenericEvent || cookie->extension != m_xiOpcode
            || !XGetEventData(m_display, cookie))
            continue;
        // Buttons 4 to 7 are the wheel: scrolling moves no text cursor.
        if (cookie->evtype == XI_RawButtonPress) {
            const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
            if (raw->detail >= 1 && raw->detail <= 3)
                ++m_buttonPresses;
        }
        XFreeEventData(m_display, cookie);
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
