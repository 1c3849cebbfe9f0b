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

#include "base/Log.h"
#include "platform/linux/HeldInputGuard.h"
#include "platform/linux/HeldInputReleaser.h"
#include "platform/wayland/WaylandGuard.h"
#include "platform/x11/X11Guard.h"

#include <cerrno>
#include <csignal>
#include <cstring>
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

// Keeps track of the program's records until its socket closes, reading what arrives on the
// display's connection meanwhile. False when the display went away first.
bool watch(dwell::HeldInputReleaser& releaser, Held& held)
{
    unsigned char buffer[3 * 256];
    size_t kept = 0;  // bytes of an unfinished record at the start of buffer
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {releaser.fd(), POLLIN, 0}};
    for (;;) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            dwell::log::warning(dwell::log::Category::Platform,
                                std::string("poll failed: ") + std::strerror(errno));
            return true;
        }
        if (fds[1].revents && !releaser.dispatch()) {
            dwell::log::warning(dwell::log::Category::Platform,
                                "the display went away: nothing is left to release");
            return false;
        }
        if (!fds[0].revents)
            continue;
        const ssize_t n = ::read(STDIN_FILENO, buffer + kept, sizeof buffer - kept);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return true;
        const size_t have = kept + static_cast<size_t>(n);
        size_t at = 0;
        for (; at + 3 <= have; at += 3)
            held.apply(dwell::HeldInputRecord{buffer[at], buffer[at + 1], buffer[at + 2]});
        kept = have - at;
        for (size_t i = 0; i < kept; ++i)
            buffer[i] = buffer[at + i];
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // The program's terminal or process group may be signalled as it ends; the watcher ends
    // when the program's socket closes, not before.
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
        std::signal(sig, SIG_IGN);
    dwell::log::enableDebugFromEnvironment();

    const bool wayland = argc > 1 && std::strcmp(argv[1], "--wayland") == 0;
    const char* display = wayland ? (argc > 2 ? argv[2] : "") : (argc > 1 ? argv[1] : "");
    std::string error;
    const std::unique_ptr<dwell::HeldInputReleaser> releaser =
        wayland ? dwell::connectFakeInputReleaser(display, error)
                : dwell::connectX11Releaser(display, error);
    if (!releaser) {
        dwell::log::warning(dwell::log::Category::Platform, error);
        return 1;
    }
    // The releaser holds its connection, with XTest or fake input granted.
    sayReady();
    Held held;
    if (watch(*releaser, held)) {
        dwell::log::debugWith(dwell::log::Category::Platform, [&] {
            return "the program is gone: releasing " + std::to_string(held.keys.size())
                   + " key(s) and " + std::to_string(held.buttons.size()) + " button(s)";
        });
        releaser->release(held.keys, held.buttons);
    }
    return 0;
}
