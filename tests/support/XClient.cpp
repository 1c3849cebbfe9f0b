#include "support/XClient.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace dwell::test {

namespace {

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

DisplayPtr open(const std::string& display)
{
    DisplayPtr d(XOpenDisplay(display.c_str()));
    if (!d)
        throw std::runtime_error("cannot open display " + display);
    return d;
}

}  // namespace

std::optional<std::string> primarySelection(const std::string& display)
{
    DisplayPtr d = open(display);
    if (XGetSelectionOwner(d.get(), XA_PRIMARY) == 0)
        return std::nullopt;
    const Window w = XCreateSimpleWindow(d.get(), DefaultRootWindow(d.get()), 0, 0, 1, 1, 0, 0, 0);
    const Atom property = XInternAtom(d.get(), "DWELL_SELECTION", False);
    const Atom utf8 = XInternAtom(d.get(), "UTF8_STRING", False);
    XConvertSelection(d.get(), XA_PRIMARY, utf8, property, w, CurrentTime);
    XFlush(d.get());

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    XEvent event;
    for (;;) {
        while (XPending(d.get())) {
            XNextEvent(d.get(), &event);
            if (event.type != SelectionNotify)
                continue;
            if (event.xselection.property == 0)
                return std::nullopt;
            Atom type;
            int format;
            unsigned long count, after;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(d.get(), w, property, 0, 1 << 16, True, AnyPropertyType, &type,
                                   &format, &count, &after, &data)
                    != Success
                || !data)
                return std::nullopt;
            std::string text(reinterpret_cast<const char*>(data), count);
            XFree(data);
            return text;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        pollfd fd{ConnectionNumber(d.get()), POLLIN, 0};
        poll(&fd, 1, int(left.count()));
    }
}

std::vector<std::string> windowProtocols(const std::string& display, unsigned long window)
{
    DisplayPtr d = open(display);
    Atom* atoms = nullptr;
    int count = 0;
    std::vector<std::string> names;
    if (!XGetWMProtocols(d.get(), window, &atoms, &count))
        return names;
    for (int i = 0; i < count; ++i) {
        char* name = XGetAtomName(d.get(), atoms[i]);
        names.emplace_back(name ? name : "");
        XFree(name);
    }
    XFree(atoms);
    return names;
}

void requestClose(const std::string& display, unsigned long window)
{
    DisplayPtr d = open(display);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d.get(), "_NET_CLOSE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = 2;  // a pager or taskbar asks
    XSendEvent(d.get(), DefaultRootWindow(d.get()), False,
               SubstructureNotifyMask | SubstructureRedirectMask, &event);
    XSync(d.get(), False);
}

bool windowManagerAnswers(const std::string& display, std::chrono::milliseconds timeout)
{
    DisplayPtr d = open(display);
    const Window w =
        XCreateSimpleWindow(d.get(), DefaultRootWindow(d.get()), 0, 0, 10, 10, 0, 0, 0);
    const Atom extents = XInternAtom(d.get(), "_NET_FRAME_EXTENTS", False);
    XSelectInput(d.get(), w, PropertyChangeMask);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = XInternAtom(d.get(), "_NET_REQUEST_FRAME_EXTENTS", False);
    event.xclient.format = 32;
    XSendEvent(d.get(), DefaultRootWindow(d.get()), False,
               SubstructureNotifyMask | SubstructureRedirectMask, &event);
    XFlush(d.get());

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        while (XPending(d.get())) {
            XNextEvent(d.get(), &event);
            if (event.type == PropertyNotify && event.xproperty.atom == extents)
                return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd fd{ConnectionNumber(d.get()), POLLIN, 0};
        poll(&fd, 1, int(left.count()));
    }
}

}  // namespace dwell::test
