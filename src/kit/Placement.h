#pragma once
// Where a panel, box or dialog goes when it is shown or rolled, so that it never hides a
// control of another window of the suite from a user who cannot drag it away.
//
// The rule, on plain rectangles: the window goes to its home (the place its panel names for
// it) when there it covers no control of another window; otherwise to the nearest place,
// wholly on the screen under the pointer, where it covers none; and when no such place
// exists, to the one that covers the fewest, never a control that must stay uncovered (the
// launcher's buttons) while any place spares them. Nearest is by the straight distance of
// the top-left corners. A window that will lie beneath the others (one placed again while it
// shows, or one not kept on top) must also keep its own controls out from under them. All
// rectangles are in one coordinate system (Qt's logical pixels).

#include <QPoint>
#include <QRect>

#include <optional>
#include <vector>

namespace dwell::placement {

// Another visible window of either program, by the controls it offers.
struct Other {
    QRect frame;
    std::vector<QRect> controls;
    // Its controls are never covered while any place on the screen spares them.
    bool keepUncovered = false;
};

struct Request {
    // The window at its home, at its outer size (a frame the window manager adds included).
    QRect home;
    // The screen under the pointer: a place other than home lies wholly on it.
    QRect screen;
    std::vector<Other> others;
    // For a window that lies beneath the others: the bounds of its own controls, relative to
    // its top-left corner. No other window may lie over them.
    std::optional<QRect> controlsBeneath = std::nullopt;
};

struct Outcome {
    QPoint topLeft;
    // The controls of other windows it covers there (and, beneath them, the other windows
    // over its own controls): 0 unless no place spares them all.
    int covered = 0;
    int keptCovered = 0;  // of those, controls that were to stay uncovered
};

Outcome place(const Request& request);

// Where a dialog typed into with the keyboard goes first: above the keyboard (which usually
// lies along the bottom of the screen), centred on it; below it when there is no room above.
QRect besideKeyboard(const QRect& keyboard, QSize size, const QRect& screen);

// The controls of others that a window covers at frame (for tests and the log).
int coveredControls(const std::vector<Other>& others, const QRect& frame);
// Everything the rule counts against a window at frame: the controls of others it covers,
// and beneath them, the others over its own controls.
int conflicts(const Request& request, const QRect& frame);

}  // namespace dwell::placement
