#pragma once
// The Wayland side of deckguard, the watcher that releases what a program left held when it
// ended without doing so itself. KWin keeps a fake-input client's keys and buttons pressed
// after the client is gone (measured on KWin 5.27: a Shift held by a killed program shifted
// the next program's letters), so in a KWin session the watcher connects to the compositor
// itself and releases them through fake input of its own. KWin offers fake input only to an
// installed program that a desktop entry names: deckguard needs an entry of its own.
// (wlroots compositors release a destroyed virtual keyboard's keys themselves.)
// No Wayland header may be included here.

#include <memory>
#include <set>
#include <string>

namespace dwell {

class WaylandReleaser {
public:
    // Connects to the compositor named display (empty: WAYLAND_DISPLAY) and binds its fake
    // input. Null, with the reason in error, when there is no compositor or it offers this
    // program no fake input.
    static std::unique_ptr<WaylandReleaser> connect(const std::string& display, std::string& error);
    ~WaylandReleaser();
    WaylandReleaser(const WaylandReleaser&) = delete;
    WaylandReleaser& operator=(const WaylandReleaser&) = delete;

    // The connection, to wait on beside the program's socket.
    int fd() const;
    // Reads what the compositor sent. False once the connection is gone: nothing can be
    // released then.
    bool dispatch();
    // Releases keys (X keycodes: evdev code + 8) and pointer buttons (X numbers: 1 left,
    // 2 middle, 3 right), the codes of the watcher's records.
    void release(const std::set<unsigned>& keys, const std::set<unsigned>& buttons);

    struct Connection;

private:
    explicit WaylandReleaser(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> m_connection;
};

}  // namespace dwell
