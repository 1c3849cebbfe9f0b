#pragma once
// A second way to the placement rule's answer, for the tests to check the rule against: it
// counts, for every position on the screen at once, the controls a window there would cover
// (each control adds one to the rectangle of positions that cover it, summed over a grid),
// and picks the best position by brute force. It shares nothing with the rule's search, which
// only tries the edges beside controls.

#include "kit/Placement.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <tuple>
#include <vector>

namespace dwell::test {

struct OracleAnswer {
    int kept = 0;           // controls to stay uncovered that the best position covers
    int covered = 0;        // all it covers (and, beneath, the windows over its controls)
    int64_t distance2 = 0;  // its squared distance from home
};

// The best place on the screen for request.home's size: fewest kept controls covered, then
// fewest covered, then nearest to home. The home itself is not special here.
inline OracleAnswer bestOnScreen(const placement::Request& request)
{
    const QRect& s = request.screen;
    const int w = request.home.width(), h = request.home.height();
    const int x0 = s.x(), y0 = s.y();
    const int nx = std::max(1, s.width() - w + 1), ny = std::max(1, s.height() - h + 1);
    // Difference grids, one cell larger each way.
    std::vector<int32_t> all(size_t(nx + 1) * (ny + 1)), kept(all.size());
    const auto add = [&](std::vector<int32_t>& grid, int left, int top, int right, int bottom) {
        // Positions [left, right] x [top, bottom], in screen coordinates, clipped to the grid.
        left = std::max(left - x0, 0), top = std::max(top - y0, 0);
        right = std::min(right - x0, nx - 1), bottom = std::min(bottom - y0, ny - 1);
        if (left > right || top > bottom)
            return;
        const auto at = [&](int x, int y) -> int32_t& { return grid[size_t(y) * (nx + 1) + x]; };
        at(left, top) += 1;
        at(right + 1, top) -= 1;
        at(left, bottom + 1) -= 1;
        at(right + 1, bottom + 1) += 1;
    };
    for (const placement::Other& other : request.others) {
        for (const QRect& c : other.controls) {
            add(all, c.left() - w + 1, c.top() - h + 1, c.right(), c.bottom());
            if (other.keepUncovered)
                add(kept, c.left() - w + 1, c.top() - h + 1, c.right(), c.bottom());
        }
        if (const auto& b = request.controlsBeneath) {
            const QRect& f = other.frame;
            add(all, f.left() - b->right(), f.top() - b->bottom(), f.right() - b->left(),
                f.bottom() - b->top());
        }
    }
    for (std::vector<int32_t>* grid : {&all, &kept}) {
        for (int y = 0; y <= ny; ++y)
            for (int x = 0; x <= nx; ++x) {
                int32_t& v = (*grid)[size_t(y) * (nx + 1) + x];
                if (x > 0)
                    v += (*grid)[size_t(y) * (nx + 1) + x - 1];
                if (y > 0)
                    v += (*grid)[size_t(y - 1) * (nx + 1) + x];
                if (x > 0 && y > 0)
                    v -= (*grid)[size_t(y - 1) * (nx + 1) + x - 1];
            }
    }
    std::tuple<int, int, int64_t> best{std::numeric_limits<int>::max(), 0, 0};
    for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x) {
            const int64_t dx = x + x0 - request.home.x(), dy = y + y0 - request.home.y();
            const std::tuple<int, int, int64_t> key{
                kept[size_t(y) * (nx + 1) + x], all[size_t(y) * (nx + 1) + x], dx * dx + dy * dy};
            if (key < best)
                best = key;
        }
    return {std::get<0>(best), std::get<1>(best), std::get<2>(best)};
}

// The squared distance of a place from home.
inline int64_t distance2(QPoint a, QPoint b)
{
    const int64_t dx = a.x() - b.x(), dy = a.y() - b.y();
    return dx * dx + dy * dy;
}

}  // namespace dwell::test
