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

Count countAt(const std::vector<Other>& others, const QRect& frame,
              const std::optional<QRect>& controlsBeneath = std::nullopt)
{
    Count count;
    const std::optional<QRect> mine =
        controlsBeneath ? std::optional(controlsBeneath->translated(frame.topLeft()))
                        : std::nullopt;
    for (const Other& other : others) {
        for (const QRect& control : other.controls)
            if (control.intersects(frame)) {
                ++count.all;
                if (other.keepUncovered)
                    ++count.kept;
            }
        if (mine && other.frame.intersects(*mine))
            ++count.all;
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
                            const Request& request, bool horizontal)
{
    const auto start = [horizontal](const QRect& r) { return horizontal ? r.x() : r.y(); };
    const auto size = [horizontal](const QRect& r) { return horizontal ? r.width() : r.height(); };
    const int first = screenStart;
    const int last = std::max(first, screenStart + screenLength - length);
    std::vector<int> out{home, first, last};
    for (const Other& other : request.others) {
        for (const QRect& c : other.controls) {
            out.push_back(start(c) - length);
            out.push_back(start(c) + size(c));
        }
        // Beneath: its controls just beside the other window.
        if (const auto& mine = request.controlsBeneath) {
            out.push_back(start(other.frame) - start(*mine) - size(*mine));
            out.push_back(start(other.frame) + size(other.frame) - start(*mine));
        }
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

int conflicts(const Request& request, const QRect& frame)
{
    return countAt(request.others, frame, request.controlsBeneath).all;
}

QRect besideKeyboard(const QRect& keyboard, QSize size, const QRect& screen)
{
    const int x = keyboard.center().x() - size.width() / 2;
    int y = keyboard.top() - size.height();
    if (y < screen.top())
        y = keyboard.bottom() + 1;
    return {QPoint(x, y), size};
}

Outcome place(const Request& request)
{
    const QRect& home = request.home;
    // Where the panel puts it, it stays, even partly off the screen, while it hides nothing.
    if (countAt(request.others, home, request.controlsBeneath).all == 0)
        return {home.topLeft(), 0, 0};

    const QRect& screen = request.screen;
    const std::vector<int> xs =
        candidates(home.x(), home.width(), screen.x(), screen.width(), request, true);
    const std::vector<int> ys =
        candidates(home.y(), home.height(), screen.y(), screen.height(), request, false);
    // Fewest kept controls covered, then fewest covered, then nearest.
    std::tuple<int, int, int64_t> best{INT32_MAX, INT32_MAX, INT64_MAX};
    QPoint bestPlace = home.topLeft();
    for (const int y : ys)
        for (const int x : xs) {
            const QPoint at(x, y);
            const Count count =
                countAt(request.others, QRect(at, home.size()), request.controlsBeneath);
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
