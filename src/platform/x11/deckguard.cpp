// deckguard: releases the keys and pointer buttons that tapdeck or clickdeck left held on
// the X server, or on a Wayland compositor that does not release them itself (KWin's fake
// input), when it ended without releasing them itself (a crash, an abort, SIGKILL).
//
// Started by the program with a socket as standard input and as arguments its X display, or
// "--wayland" and the compositor's display (empty: WAYLAND_DISPLAY). Each record on the socket says
// that the program pressed or released a key or a button (see HeldInputGuard.h). When the socket
// closes, the program is gone: whatever it still held and the server still shows down is released,
// and the watcher ends. Only what the program itself pressed is ever released, so a key the user
// holds on a real keyboard is left alone. Once connected to its display, the watcher says so with
// one byte back on the socket: a watcher that ends before that could not have released anything.

#include "platform/linux/HeldInputGuard.h"
#include "platform/wayland/WaylandGuard.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <poll.h>
#include <set>
#include <unistd.h>

namespace {

// Tells the program that this watcher can release what it is told of.
void sayReady()
{
    const char ready = dwell::kWatcherReady;
    // A program that is gone already reads nothing: SIGPIPE is ignored, the records that
    // wait in the socket are still read and released.
    [[maybe_unused]] const ssize_t n = ::write(STDIN_FILENO, &ready, 1);
}

struct Held {
    std::set<unsigned> keys, buttons;

    void apply(const dwell::HeldInputRecord& r)
    {
        std::set<unsigned>* set = r.kind == dwell::HeldInputRecord::Key      ? &keys
                                  : r.kind == dwell::HeldInputRecord::Button ? &buttons
                                                                             : nullptr;
        if (!set)
            return;
        if (r.down)
            set->insert(r.code);
        else
            set->erase(r.code);
    }
};

// What the program left held and the server still has down comes up.
void release(Display* d, const Held& held)
{
    char keys[32] = {};
    XQueryKeymap(d, keys);
    for (unsigned keycode : held.keys)
        if (keycode < 256 && (keys[keycode / 8] & (1 << (keycode % 8))))
            XTestFakeKeyEvent(d, keycode, False, CurrentTime);

    Window root, child;
    int rx, ry, wx, wy;
    unsigned mask = 0;
    XQueryPointer(d, DefaultRootWindow(d), &root, &child, &rx, &ry, &wx, &wy, &mask);
    for (unsigned button : held.buttons)
        if (button >= 1 && button <= 5 && (mask & (Button1Mask << (button - 1))))
            XTestFakeButtonEvent(d, button, False, CurrentTime);
    XSync(d, False);
}

// Keeps track of the program's records until its socket closes. What arrives on the display's
// connection meanwhile goes to onDisplay, which says false once the display is gone.
Held watch(int displayFd, const std::function<bool()>& onDisplay, bool& displayGone)
{
    Held held;
    unsigned char buffer[3 * 256];
    size_t kept = 0;  // bytes of an unfinished record at the start of buffer
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {displayFd, POLLIN, 0}};
    displayGone = false;
    for (;;) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[1].revents && !onDisplay()) {
            displayGone = true;
            break;
        }
        if (!fds[0].revents)
            continue;
        const ssize_t n = ::read(STDIN_FILENO, buffer + kept, sizeof buffer - kept);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        const size_t have = kept + static_cast<size_t>(n);
        size_t at = 0;
        for (; at + 3 <= have; at += 3)
            held.apply(dwell::HeldInputRecord{buffer[at], buffer[at + 1], buffer[at + 2]});
        kept = have - at;
        for (size_t i = 0; i < kept; ++i)
            buffer[i] = buffer[at + i];
    }
    return held;
}

int guardWayland(const char* display)
{
    std::string error;
    const std::unique_ptr<dwell::WaylandReleaser> releaser =
        dwell::WaylandReleaser::connect(display ? display : "", error);
    if (!releaser) {
        std::fprintf(stderr, "deckguard: %s\n", error.c_str());
        return 1;
    }
    sayReady();
    bool gone = false;
    const Held held = watch(
        releaser->fd(), [&] { return releaser->dispatch(); }, gone);
    if (!gone)
        releaser->release(held.keys, held.buttons);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // The program's terminal or process group may be signalled as it ends; the watcher ends
    // when the program's socket closes, not before.
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
        std::signal(sig, SIG_IGN);

    if (argc > 1 && std::strcmp(argv[1], "--wayland") == 0)
        return guardWayland(argc > 2 ? argv[2] : nullptr);

    const char* name = argc > 1 && argv[1][0] ? argv[1] : nullptr;
    Display* d = XOpenDisplay(name);
    if (!d) {
        std::fprintf(stderr, "deckguard: cannot open the X display %s\n",
                     name ? name : "(DISPLAY)");
        return 1;
    }
    int eventBase, errorBase, major, minor;
    if (!XTestQueryExtension(d, &eventBase, &errorBase, &major, &minor)) {
        std::fprintf(stderr, "deckguard: the X server has no XTest extension\n");
        return 1;
    }
    // A release must not wait for another client's server grab to end.
    XTestGrabControl(d, True);
    sayReady();

    // Nothing is asked of the server, but it sends what every client gets (a changed
    // keymap): read it so that it does not pile up. A server that is gone ends the watcher
    // inside Xlib, and with it there is nothing left to release.
    bool gone = false;
    const Held held = watch(
        ConnectionNumber(d),
        [&] {
            while (XPending(d) > 0) {
                XEvent event;
                XNextEvent(d, &event);
            }
            return true;
        },
        gone);
    release(d, held);
    XCloseDisplay(d);
    return 0;
}
