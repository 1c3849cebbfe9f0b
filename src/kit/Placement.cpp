#include "kit/Placement.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

namespace dwell::placement {

namespace {

struct Count {
    int kept = 0;  // controls that were to stay uncovered
    int all = 0;
};

Count countAt(const std::vector<Other>& others, const QRect& frame)
{
    Count count;
    for (const Other& other : others)
        for (const QRect& control : other.controls)
            if (control.intersects(frame)) {
                ++count.all;
                if (other.keepUncovered)
                    ++count.kept;
            }
    return count;
}

// The left edges (or top edges) worth trying on one axis. The nearest free place, and a place
// of every count of covered controls, has its edge at home's, at an edge of the screen, or
// just beside a control (so that it ends where the control begins, or begins where the
// control ends): moving it further toward home would cover something or leave the screen.
// Only edges that keep the window wholly on the screen count; a window larger than the
// screen starts at the screen's edge.
std::vector<int> candidates(int home, int length, int screenStart, int screenLength,
                            const std::vector<Other>& others, bool horizontal)
{
    const int first = screenStart;
    const int last = std::max(first, screenStart + screenLength - length);
    std::vector<int> out{home, first, last};
    for (const Other& other : others)
        for (const QRect& c : other.controls) {
            const int start = horizontal ? c.x() : c.y();
            const int size = horizontal ? c.width() : c.height();
            out.push_back(start - length);
            out.push_back(start + size);
        }
    std::erase_if(out, [&](int v) { return v < first || v > last; });
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

int64_t squaredDistance(QPoint a, QPoint b)
{
    const int64_t dx = a.x() - b.x(), dy = a.y() - b.y();
    return dx * dx + dy * dy;
}

}  // namespace

int coveredControls(const std::vector<Other>& others, const QRect& frame)
{
    return countAt(others, frame).all;
}

Outcome place(const Request& request)
{
    const QRect& home = request.home;
    // Where the panel puts it, it stays, even partly off the screen, while it hides nothing.
    if (countAt(request.others, home).all == 0)
        return {home.topLeft(), 0, 0};

    const QRect& screen = request.screen;
    const std::vector<int> xs = candidates(home.x(), home.width(), screen.x(), screen.width(),
                                           request.others, true);
    const std::vector<int> ys = candidates(home.y(), home.height(), screen.y(), screen.height(),
                                           request.others, false);
    // Fewest kept controls covered, then fewest covered, then nearest.
    std::tuple<int, int, int64_t> best{INT32_MAX, INT32_MAX, INT64_MAX};
    QPoint bestPlace = home.topLeft();
    for (const int y : ys)
        for (const int x : xs) {
            const QPoint at(x, y);
            const Count count = countAt(request.others, QRect(at, home.size()));
            const std::tuple<int, int, int64_t> key{count.kept, count.all,
                                                    squaredDistance(at, home.topLeft())};
            if (key < best) {
                best = key;
                bestPlace = at;
            }
        }
    return {bestPlace, std::get<1>(best), std::get<0>(best)};
}

}  // namespace dwell::placement
