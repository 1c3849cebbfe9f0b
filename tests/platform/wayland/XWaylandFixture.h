#pragma once
// What the Wayland suites do with tapdeck's panels on a compositor's XWayland, whichever the
// compositor: a terminal writes what it receives into a file, a launcher's button is clicked
// until the panel it opens is there, the full keyboard's keys are rested on until what they do
// has happened, and a dragged panel is waited for. Session is the compositor's session
// (SwaySession, MutterSession): it waits for an X window, points at and clicks a spot of one,
// and moves the pointer, as a hand would.

#include "SessionUser.h"

#include "support/Files.h"
#include "support/PanelGeometry.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace dwell::test {

template <class Session>
class XWaylandFixture : public ::testing::Test {
protected:
    // awayX, awayY: a spot on the terminal, away from every panel.
    XWaylandFixture(int awayX, int awayY) : m_awayX(awayX), m_awayY(awayY) {}

    void pointAway() { session->movePointer(m_awayX, m_awayY); }

    // Waits until the terminal's file holds as much as expected, then that it holds expected.
    void waitForTyped(const std::string& expected)
    {
        waitUntil("\"" + expected + "\" in the terminal's file",
                  [&] { return readFile(typed).size() >= expected.size(); });
        EXPECT_EQ(readFile(typed), expected);
    }

    // Clicks at x, y (a launcher's button) until window is there, what it opens; where it is.
    // tapdeck makes its panels only after the launcher's first paint, which nothing outside
    // its window shows here: a click before then opens nothing, so it is clicked again.
    ScreenRect clickUntilOpened(int x, int y, const std::string& window, const std::string& what)
    {
        ScreenRect opened;
        waitUntil(what + " opened by the launcher", [&] {
            session->clickXWindow(x, y);
            pointAway();
            try {
                opened = session->waitForXWindow(window, std::chrono::seconds(2));
                return true;
            } catch (const std::runtime_error&) {
                return false;
            }
        });
        return opened;
    }

    // A rectangle of the designs as XWayland's screen shows it at the panels' scale.
    Rect scaled(const Rect& r) const
    {
        const auto s = [this](int v) { return int(std::lround(v * scale)); };
        return {s(r.x), s(r.y), s(r.width), s(r.height)};
    }
    // The centre of a key of the full keyboard, on the screen.
    std::pair<int, int> keyCentre(const std::string& name)
    {
        const Rect key = scaled(controlRect("FormKeyFull", name));
        return {keyboard.x + key.centreX(), keyboard.y + key.centreY()};
    }
    // Rests the pointer on a key until what it does has happened, then leaves it.
    void restOn(const std::string& name, const std::string& what, const std::function<bool()>& done)
    {
        const auto [x, y] = keyCentre(name);
        session->pointAtXWindow(x, y);
        waitUntil(what, done);
        pointAway();
    }
    void restToType(const std::string& name, const std::string& soFar)
    {
        restOn(name, "\"" + soFar + "\" typed by resting on " + name,
               [&] { return readFile(typed).size() >= soFar.size(); });
        EXPECT_EQ(readFile(typed), soFar);
    }

    // Waits until window lies at least 80 right of and 40 below fromX, fromY, as a panel
    // dragged 100, 50 away follows the pointer; where it lies then, followed or not.
    ScreenRect waitToFollow(const std::string& window, int fromX, int fromY)
    {
        ScreenRect now;
        const bool followed = waitFor([&] {
            now = session->waitForXWindow(window);
            return now.x >= fromX + 80 && now.y >= fromY + 40;
        });
        EXPECT_TRUE(followed) << window << " is at " << now.x << "," << now.y << ", not near "
                              << fromX + 100 << "," << fromY + 50;
        return now;
    }

    std::unique_ptr<Session> session;
    std::string typed;    // the terminal's file
    ScreenRect keyboard;  // where the full keyboard is, once it is open
    double scale = 1;     // the panels' [Display] Scale

private:
    int m_awayX, m_awayY;
};

}  // namespace dwell::test
