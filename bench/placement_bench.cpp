// How long the placement rule takes for one window, on the screens users have, when the
// screen is as full as users make it: the full keyboard's 112 controls, the launcher's ten,
// clickdeck's six and the application launcher's forty or so, laid out as those panels lay
// them (key grids), with the typing keyboard to place. The worst case is a screen with no
// free place, where every candidate place is counted. Run by hand: placement_bench.

#include "kit/Placement.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using dwell::placement::Other;

// A panel at origin: rows of keys of the given size and pitch.
Other grid(QPoint origin, int rows, int columns, QSize key, QSize pitch, bool keep = false)
{
    Other other;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            other.controls.emplace_back(origin + QPoint(c * pitch.width(), r * pitch.height()),
                                        key);
    other.frame = QRect(origin, QSize(columns * pitch.width(), rows * pitch.height()));
    other.keepUncovered = keep;
    return other;
}

}  // namespace

int main()
{
    const QSize screens[] = {{1024, 768}, {1280, 1024}, {1920, 1080}, {3840, 2160}};
    for (const QSize& size : screens) {
        dwell::placement::Request request;
        request.screen = QRect(QPoint(0, 0), size);
        request.home = QRect(38, 398, 715, 158);
        request.others = {
            grid({0, 460}, 7, 16, {33, 30}, {32, 32}),         // the full keyboard
            grid({387, 154}, 5, 2, {73, 57}, {80, 64}, true),  // the launcher
            grid({220, 285}, 3, 2, {57, 33}, {64, 34}),        // clickdeck
            grid({540, 214}, 6, 7, {40, 30}, {88, 40}),        // the application launcher
        };
        const int rounds = 200;
        dwell::placement::Outcome outcome;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < rounds; ++i)
            outcome = dwell::placement::place(request);
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count()
            / rounds;
        std::printf("%4dx%-4d  %8.0f us per placement  (at %d,%d covering %d)\n", size.width(),
                    size.height(), us, outcome.topLeft.x(), outcome.topLeft.y(), outcome.covered);
    }
}
