// Opening the display, checking what the server offers, the object's lifetime, and the
// release of whatever it still holds pressed.

#include "X11Platform.h"

#include "X11PlatformImpl.h"

#include "base/Log.h"

#include <X11/XKBlib.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <xkbcommon/xkbcommon-x11.h>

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

std::unique_ptr<X11Platform> openX11Platform(const std::string& displayName, std::string& error,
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
    return std::make_unique<X11Platform>(display, layouts);
}

}  // namespace

std::unique_ptr<Platform> createGuardedX11Platform(const std::string& displayName,
                                                   std::string& error)
{
    const LayoutSwitching layouts = gnomeOwnsKeyboardLayout(std::getenv("XDG_CURRENT_DESKTOP"))
                                        ? LayoutSwitching::Gnome
                                        : LayoutSwitching::Detect;
    auto platform = openX11Platform(displayName, error, layouts);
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
                                            const std::string& guardProgram,
                                            LayoutSwitching layouts)
{
    auto platform = openX11Platform(displayName, error, layouts);
    if (platform && !guardProgram.empty()) {
        std::string guardError;
        platform->startGuard(guardProgram, DisplayString(platform->display()), guardError);
    }
    return platform;
}

X11Platform::X11Platform(_XDisplay* display, LayoutSwitching layouts)
    : m_display(display), m_layoutSwitching(layouts)
{
    // Input injected by this client must not be held up by another client's server grab.
    XTestGrabControl(m_display, True);
    // A new or changed keymap (another layout loaded, a keyboard plugged in) is announced,
    // so that the copy VkKeyScan searches is fetched again only then.
    int opcode, error, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (XkbQueryExtension(m_display, &opcode, &m_xkbEventBase, &error, &major, &minor)) {
        const unsigned changes = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
        XkbSelectEvents(m_display, XkbUseCoreKbd, changes, changes);
    }
    if (!watchButtonPresses())
        log::warning(log::Category::Platform,
                     "XInput 2 missing: word prediction cannot tell a click in another window "
                     "and keeps its context until a key or a focus change resets it");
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

xkb_keymap* X11Platform::serverKeymap()
{
    if (m_keymap)
        return m_keymap;
    xcb_connection_t* connection = XGetXCBConnection(m_display);
    if (!m_xkb) {
        m_xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        if (!m_xkb
            || !xkb_x11_setup_xkb_extension(
                connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr)) {
            log::warning(log::Category::Platform,
                         "xkbcommon cannot read the X server's keymap: no key can be looked up");
            return nullptr;
        }
    }
    const int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    m_keymap = device < 0 ? nullptr
                          : xkb_x11_keymap_new_from_device(m_xkb, connection, device,
                                                           XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!m_keymap)
        log::warning(log::Category::Platform, "cannot read the X server's keymap");
    return m_keymap;
}

void X11Platform::forgetKeymap()
{
    xkb_keymap_unref(m_keymap);
    m_keymap = nullptr;
}

void X11Platform::dropEvents()
{
    while (XEventsQueued(m_display, QueuedAlready) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        if (event.type == m_xkbEventBase) {
            const int kind = reinterpret_cast<XkbAnyEvent&>(event).xkb_type;
            if (kind == XkbNewKeyboardNotify || kind == XkbMapNotify)
                forgetKeymap();
            continue;
        }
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

bool X11Platform::startGuard(const std::string& program, const std::string& display,
                             std::string& error)
{
    return m_guard.start(program, display, error);
}

void X11Platform::sync()
{
    XSync(m_display, False);
    dropEvents();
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
    xkb_keymap_unref(m_keymap);
    xkb_context_unref(m_xkb);
    XCloseDisplay(m_display);
}

}  // namespace dwell
