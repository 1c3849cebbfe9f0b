#pragma once
// Where a panel, box or dialog goes when it is shown or rolled, so that it never hides a
// control of another window of the suite from a user who cannot drag it away.
//
// The rule, on plain rectangles: the window goes to its home (the place its panel names for
// it) when there it covers no control of another window; otherwise to the nearest place,
// wholly on the screen under the pointer, where it covers none; and when no such place
// exists, to the one that covers the fewest, never a control that must stay uncovered (the
// launcher's buttons) while any place spares them. Nearest is by the straight distance of
// the top-left corners. All rectangles are in one coordinate system (Qt's logical pixels).

#include <QPoint>
#include <QRect>

#include <vector>

namespace dwell::placement {

// Another visible window of either program, by the controls it offers.
struct Other {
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
};

struct Outcome {
    QPoint topLeft;
    // The controls of other windows it covers there: 0 unless no place spares them all.
    int covered = 0;
    int keptCovered = 0;  // of those, controls that were to stay uncovered
};

Outcome place(const Request& request);

// The controls of others that a window covers at frame (for tests and the log).
int coveredControls(const std::vector<Other>& others, const QRect& frame);

}  // namespace dwell::placement
