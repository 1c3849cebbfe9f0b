// The mouse buttons, pressed at the pointer, and released again by ReleaseAllHeld.

#include "Desktop.h"

#include "support/XevLog.h"

namespace dwell::test {
namespace {

// The button events xev logged, in order: "press 1", "release 3", ...
std::vector<std::string> buttonEvents(const std::string& log)
{
    std::vector<std::string> events;
    for (const XevButton& e : xevButtons(log))
        events.push_back((e.kind == "ButtonPress" ? "press " : "release ")
                         + std::to_string(e.button));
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
    waitFor([&] { return buttonEvents(readFile(log)) == want; });
    EXPECT_EQ(buttonEvents(readFile(log)), want);
    EXPECT_TRUE(waitFor([&] { return !desk.session.buttonsDown(); }));
}

TEST(X11Mouse, AHeldButtonIsReleasedByReleaseAllHeld)
{
    Desktop desk;
    desk.platform->mouse_event(MOUSEEVENTF_LEFTDOWN);
    EXPECT_TRUE(waitFor([&] { return desk.session.buttonsDown(); }));
    desk.platform->ReleaseAllHeld();
    EXPECT_TRUE(waitFor([&] { return !desk.session.buttonsDown(); }));
}

}  // namespace
}  // namespace dwell::test
