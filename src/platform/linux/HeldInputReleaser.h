#pragma once
// How the watcher (deckguard) releases what a program left held: through a connection of its
// own to the display server (XTest on X11, KWin's fake input on Wayland). The records it acts
// on are HeldInputGuard.h's. No display here.

#include <set>

namespace dwell {

class HeldInputReleaser {
public:
    virtual ~HeldInputReleaser() = default;
    // The connection, to wait on beside the program's socket.
    virtual int fd() const = 0;
    // Reads what the server sent unasked. False once the connection is gone: nothing can be
    // released then.
    virtual bool dispatch() = 0;
    // Releases those of keys (X keycodes) and buttons (X numbers) that the server still has
    // down, in the codes of the records.
    virtual void release(const std::set<unsigned>& keys, const std::set<unsigned>& buttons) = 0;
};

}  // namespace dwell
