#pragma once
// Where the panels put their controls, read from tests/support/panel-geometry.txt: the one
// table that the end-to-end tests and the scripts share, so that no test keeps a copy. A gui
// test (tests/shell/PanelGeometryTest.cpp) holds every line of it against the panels.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dwell::test {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    int centreX() const { return x + width / 2; }
    int centreY() const { return y + height / 2; }
    bool operator==(const Rect&) const = default;
};

// A control's rectangle in its window's client coordinates. Throws std::runtime_error
// naming the window and the control when the table has no such line: a test never clicks
// on a guess.
Rect controlRect(const std::string& window, const std::string& control);
// Every control of a window in the table, with its name, sorted by name.
std::vector<std::pair<std::string, Rect>> controlsOf(const std::string& window);
// Where a panel that always opens at one place puts its window, in screen coordinates.
Rect windowRect(const std::string& window);
// The same, or nothing for a window that the table does not place.
std::optional<Rect> fixedWindowRect(const std::string& window);
// Every window the table names, sorted.
std::vector<std::string> windowsInTable();

}  // namespace dwell::test
