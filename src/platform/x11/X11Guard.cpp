#include "platform/x11/X11Guard.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace dwell {
namespace {

class X11Releaser final : public HeldInputReleaser {
public:
    explicit X11Releaser(Display* display) : m_display(display)
    {
        // A release must not wait for another client's server grab to end.
        XTestGrabControl(m_display, True);
    }
    ~X11Releaser() override { XCloseDisplay(m_display); }
    X11Releaser(const X11Releaser&) = delete;
    X11Releaser& operator=(const X11Releaser&) = delete;

    int fd() const override { return ConnectionNumber(m_display); }

    // Nothing is asked of the server, but it sends what every client gets (a changed keymap):
    // read it so that it does not pile up. A server that is gone ends the watcher inside
    // Xlib, and with it there is nothing left to release.
    bool dispatch() override
    {
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
        }
        return true;
    }

    // What the program left held and the server still has down comes up.
    void release(const std::set<unsigned>& keys, const std::set<unsigned>& buttons) override
    {
        char down[32] = {};
        XQueryKeymap(m_display, down);
        for (unsigned keycode : keys)
            if (keycode < 256 && (down[keycode / 8] & (1 << (keycode % 8))))
                XTestFakeKeyEvent(m_display, keycode, False, CurrentTime);

        Window root, child;
        int rx, ry, wx, wy;
        unsigned mask = 0;
        XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &rx, &ry, &wx, &wy,
                      &mask);
        for (unsigned button : buttons)
            if (button >= 1 && button <= 5 && (mask & (Button1Mask << (button - 1))))
                XTestFakeButtonEvent(m_display, button, False, CurrentTime);
        XSync(m_display, False);
    }

private:
    Display* m_display;
};

}  // namespace

std::unique_ptr<HeldInputReleaser> connectX11Releaser(const std::string& display,
                                                      std::string& error)
{
    Display* d = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (!d) {
        error =
            "cannot open the X display " + (display.empty() ? std::string("(DISPLAY)") : display);
        return nullptr;
    }
    int eventBase, errorBase, major, minor;
    if (!XTestQueryExtension(d, &eventBase, &errorBase, &major, &minor)) {
        XCloseDisplay(d);
        error = "the X server has no XTest extension";
        return nullptr;
    }
    return std::make_unique<X11Releaser>(d);
}

}  // namespace dwell
