#pragma once
// When the stay-on-top timer sends its raise to the window system.
//
// A raise is a request to the window manager, which restacks and then tells every client
// about it: sent ten times a second on an idle desktop it keeps this program and the window
// manager busy for nothing. The stacking only changes through something the window system
// reports (a window shown, raised or activated, by this program or another), so the raise
// is sent at the first tick after such news, when the panel to keep in front is another
// one, and, as a safety net, once a second regardless. The window manager's own answer to a
// raise comes within kEchoMs and is no news. With nothing to do the timer need not wake
// every tick: nextTickInMs says when the next tick can do something.
//
// Plain state with no clock of its own: the caller passes the time, tests pass any.

#include <cstdint>
#include <limits>
#include <string_view>

namespace dwell {

class RaisePacer {
public:
    static constexpr int64_t kTickMs = 100;
    static constexpr int64_t kEchoMs = 50;
    static constexpr int64_t kForcedRaiseMs = 1000;

    // Whether an event of the window system, of the native type eventType ("xcb_generic_event_t"
    // on X11), may mean that another window now lies above a panel. On X11 only the events
    // that report a window shown, hidden, moved, restacked or focused, and property changes
    // (the window manager's stacking list on the root window) can; the pointer's motion and
    // crossings, button presses, exposures and the extensions' events cannot, and a pointer
    // sweeping a panel sends dozens of those a second. Of other window systems every event
    // counts.
    static bool mayHaveChangedStacking(std::string_view eventType, const void* event);

    // The window system reported something that may have changed the stacking at nowMs.
    // Returns whether it is news, so that the next tick should come soon.
    bool windowSystemEvent(int64_t nowMs);
    // One tick of the timer, target being the panel to keep in front. Returns whether to
    // raise it now; a true answer counts as a raise sent at nowMs.
    bool tick(const void* target, int64_t nowMs);
    // Milliseconds from nowMs to the next tick that may have to raise.
    int64_t nextTickInMs(int64_t nowMs) const;

private:
    static constexpr int64_t kLongAgo = std::numeric_limits<int64_t>::min() / 2;

    const void* m_lastTarget = nullptr;
    int64_t m_lastRaiseMs = kLongAgo;
    bool m_news = false;
};

}  // namespace dwell
