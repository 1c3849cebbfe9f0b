#include "support/KeyListener.h"

#include "support/XSession.h"

#include <X11/Xlib.h>

#include <poll.h>

namespace dwell::test {
namespace {

Display* dpy(void* p)
{
    return static_cast<Display*>(p);
}

}  // namespace

KeyListener::KeyListener(const std::string& display)
{
    Display* d = XOpenDisplay(display.c_str());
    if (!d)
        return;
    m_display = d;
    m_window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 200, 200, 0, 0, 0);
    XSelectInput(d, m_window, KeyPressMask | KeyReleaseMask | FocusChangeMask);
    XStoreName(d, m_window, "key-listener");
    XMapWindow(d, m_window);
    XSync(d, False);
}

KeyListener::~KeyListener()
{
    if (m_display)
        XCloseDisplay(dpy(m_display));
}

void KeyListener::takeFocus()
{
    Display* d = dpy(m_display);
    // The window manager may still be mapping the window: ask until the focus is there.
    waitUntil("the focus on the key-listener window", [&] {
        XSetInputFocus(d, m_window, RevertToParent, CurrentTime);
        XSync(d, False);
        Window focus;
        int revert;
        XGetInputFocus(d, &focus, &revert);
        return focus == m_window;
    });
    drain();
}

bool KeyListener::waitForPress(Clock::time_point& when, std::chrono::milliseconds timeout)
{
    return waitForType(KeyPress, when, timeout);
}

bool KeyListener::waitForRelease(Clock::time_point& when, std::chrono::milliseconds timeout)
{
    return waitForType(KeyRelease, when, timeout);
}

bool KeyListener::waitForType(int type, Clock::time_point& when, std::chrono::milliseconds timeout)
{
    Display* d = dpy(m_display);
    const auto end = Clock::now() + timeout;
    for (;;) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == type) {
                when = Clock::now();
                return true;
            }
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left));
    }
}

void KeyListener::drain()
{
    Display* d = dpy(m_display);
    XSync(d, False);
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
    }
}

}  // namespace dwell::test
