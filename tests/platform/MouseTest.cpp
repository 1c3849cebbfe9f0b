// The mouse buttons, pressed at the pointer, and released again by ReleaseAllHeld.

#include "Desktop.h"

namespace dwell::test {
namespace {

// The button events xev logged, in order: "press 1", "release 3", ...
std::vector<std::string> buttonEvents(const std::string& log)
{
    std::vector<std::string> events;
    size_t at = 0;
    while ((at = log.find("Button", at)) != std::string::npos) {
        const bool press = log.compare(at, 11, "ButtonPress") == 0;
        const bool release = log.compare(at, 13, "ButtonRelease") == 0;
        const size_t button = log.find(", button ", at);
        if ((press || release) && button != std::string::npos)
            events.push_back((press ? "press " : "release ") + log.substr(button + 9, 1));
        at = (press || release) && button != std::string::npos ? button + 9 : at + 6;
    }
    return events;
}

TEST(X11Mouse, ButtonEventsActAtThePointer)
{
    Desktop desk;
    const std::string log = desk.path("xev.txt");
    desk.session.startXev(log);
    const Geometry g = *desk.session.geometry(*desk.session.findWindow("xev-target"));
    desk.session.movePointer(g.x + g.width / 2, g.y + g.height / 2);

    desk.platform->mouse_event(MOUSEEVENTF_LEFTDOWN);
    desk.platform->mouse_event(MOUSEEVENTF_LEFTUP);
    desk.platform->mouse_event(MOUSEEVENTF_RIGHTDOWN);
    desk.platform->mouse_event(MOUSEEVENTF_RIGHTUP);

    const std::vector<std::string> want = {"press 1", "release 1", "press 3", "release 3"};
    XSession::waitFor([&] { return buttonEvents(XSession::readFile(log)) == want; });
    EXPECT_EQ(buttonEvents(XSession::readFile(log)), want);
    EXPECT_TRUE(XSession::waitFor([&] { return !desk.session.buttonsDown(); }));
}

TEST(X11Mouse, AHeldButtonIsReleasedByReleaseAllHeld)
{
    Desktop desk;
    desk.platform->mouse_event(MOUSEEVENTF_LEFTDOWN);
    EXPECT_TRUE(XSession::waitFor([&] { return desk.session.buttonsDown(); }));
    desk.platform->ReleaseAllHeld();
    EXPECT_TRUE(XSession::waitFor([&] { return !desk.session.buttonsDown(); }));
}

}  // namespace
}  // namespace dwell::test
