// Other applications' top-level windows, through the window manager (EWMH).

#include "X11PlatformImpl.h"
#include "XProperties.h"

#include "base/Log.h"

#include "base/Utf8.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdio>

namespace dwell {
namespace {

using xprop::atom;
using xprop::readLongs;
using xprop::windowTitle;

void sendToRoot(Display* d, Window w, Atom type, long a0, long a1 = 0, long a2 = 0, long a3 = 0)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = a0;
    event.xclient.data.l[1] = a1;
    event.xclient.data.l[2] = a2;
    event.xclient.data.l[3] = a3;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
}

// Source indication 2: the request comes on the user's behalf (a pager or taskbar), so the
// window manager's focus-stealing prevention lets it through.
constexpr long kSourcePager = 2;
constexpr long kStateRemove = 0;

void activate(Display* d, Window w)
{
    sendToRoot(d, w, atom(d, "_NET_ACTIVE_WINDOW"), kSourcePager, CurrentTime, 0);
}

bool isMinimised(Display* d, Window w)
{
    const Atom wmState = atom(d, "WM_STATE");
    const std::vector<unsigned long> state = readLongs(d, w, wmState, wmState);
    if (!state.empty() && state[0] == IconicState)
        return true;
    const Atom hidden = atom(d, "_NET_WM_STATE_HIDDEN");
    for (unsigned long a : readLongs(d, w, atom(d, "_NET_WM_STATE"), XA_ATOM))
        if (a == hidden)
            return true;
    return false;
}

}  // namespace

std::vector<WindowId> X11Platform::EnumWindows()
{
    Display* d = m_display;
    XErrorTrap trap(d);
    const std::vector<unsigned long> clients =
        readLongs(d, DefaultRootWindow(d), atom(d, "_NET_CLIENT_LIST"), XA_WINDOW);
    if (trap.failed())
        log::warning(log::Category::Platform, "reading the window manager's _NET_CLIENT_LIST "
                                              "failed: no window is found");
    else if (clients.empty())
        log::debug(log::Category::Platform,
                   "the window manager lists no windows (_NET_CLIENT_LIST is empty or missing)");
    return {clients.begin(), clients.end()};
}

WindowId X11Platform::FindWindow(const std::string& title)
{
    XErrorTrap trap(m_display);
    for (WindowId w : EnumWindows())
        if (windowTitle(m_display, w) == title)
            return w;
    return 0;
}

WindowId X11Platform::GetForegroundWindow()
{
    Display* d = m_display;
    XErrorTrap trap(d);
    const std::vector<unsigned long> active =
        readLongs(d, DefaultRootWindow(d), atom(d, "_NET_ACTIVE_WINDOW"), XA_WINDOW);
    if (!active.empty() && active[0] != 0)
        return active[0];
    // Without a window manager that names it, the focus itself; PointerRoot and None are no
    // window.
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    return focus > PointerRoot ? focus : 0;
}

std::string X11Platform::GetWindowText(WindowId window, int maxChars)
{
    if (window == 0)
        return {};
    XErrorTrap trap(m_display);
    return maxChars <= 0 ? std::string()
                         : std::string(utf8::firstChars(windowTitle(m_display, window), maxChars));
}

void X11Platform::SendMessage(WindowId window, uint32_t msg, uintptr_t wParam, intptr_t)
{
    if (window == 0 || msg != WM_SYSCOMMAND)
        return;
    Display* d = m_display;
    XErrorTrap trap(d);
    if (wParam == SC_HOTKEY) {
        activate(d, window);
    } else if (wParam == SC_RESTORE) {
        if (isMinimised(d, window)) {
            XMapWindow(d, window);
            activate(d, window);
        } else {
            sendToRoot(d, window, atom(d, "_NET_WM_STATE"), kStateRemove,
                       static_cast<long>(atom(d, "_NET_WM_STATE_MAXIMIZED_VERT")),
                       static_cast<long>(atom(d, "_NET_WM_STATE_MAXIMIZED_HORZ")), kSourcePager);
        }
    } else {
        return;
    }
    if (trap.failed())
        log::warning(log::Category::Platform,
                     "SendMessage: window " + std::to_string(window) + " is gone");
    sync();
}

void X11Platform::declareNoInputWindow(WindowId ownWindow)
{
    // ICCCM's "No Input" model: input false in WM_HINTS (Qt sets that) and no WM_TAKE_FOCUS
    // among WM_PROTOCOLS. Qt lists WM_TAKE_FOCUS for every window, which makes the window
    // "Globally Active": mutter (the GNOME shell) then takes a click on it for a focus change
    // that the window declines, and when its next grab ends (the input-source switcher of
    // Super+Space, the overview) gives the focus to no window instead of back to the
    // application (measured: after one click on a panel, every later switch did).
    Display* d = m_display;
    const Window window = static_cast<Window>(ownWindow);
    XErrorTrap trap(d);
    Atom* protocols = nullptr;
    int count = 0;
    if (XGetWMProtocols(d, window, &protocols, &count)) {
        const Atom takeFocus = atom(d, "WM_TAKE_FOCUS");
        std::vector<Atom> kept;
        for (int i = 0; i < count; ++i)
            if (protocols[i] != takeFocus)
                kept.push_back(protocols[i]);
        XFree(protocols);
        if (kept.size() != static_cast<size_t>(count))
            XSetWMProtocols(d, window, kept.data(), static_cast<int>(kept.size()));
    }
    if (trap.failed())
        std::fprintf(stderr,
                     "cannot tell the window manager that window 0x%lx never takes the "
                     "focus: it is gone\n",
                     window);
}

}  // namespace dwell
