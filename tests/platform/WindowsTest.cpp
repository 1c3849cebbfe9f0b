// Other applications' windows are found by title and activated through the window manager.

#include "Desktop.h"
#include "support/XClient.h"

#include <algorithm>

namespace dwell::test {
namespace {

const std::string kThaiTitle = "\u0E2B\u0E19\u0E49\u0E32\u0E15\u0E48\u0E32\u0E07 notes";

TEST(X11Windows, WindowsAreFoundByTheirExactTitleThaiIncluded)
{
    Desktop desk;
    desk.session.startCatTerminal(desk.path("a.txt"), "alpha");
    desk.session.startCatTerminal(desk.path("b.txt"), kThaiTitle);
    const WindowId alpha = *desk.session.findWindow("alpha");
    const WindowId thai = *desk.session.findWindow(kThaiTitle);

    EXPECT_EQ(desk.platform->FindWindow("alpha"), alpha);
    EXPECT_EQ(desk.platform->FindWindow(kThaiTitle), thai);
    EXPECT_EQ(desk.platform->FindWindow("alph"), 0u);
    EXPECT_EQ(desk.platform->FindWindow("Alpha"), 0u);

    const std::vector<WindowId> all = desk.platform->EnumWindows();
    EXPECT_NE(std::find(all.begin(), all.end(), alpha), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), thai), all.end());
}

TEST(X11Windows, WindowTextIsCutToWholeCharacters)
{
    Desktop desk;
    desk.session.startCatTerminal(desk.path("b.txt"), kThaiTitle);
    const WindowId thai = *desk.session.findWindow(kThaiTitle);
    EXPECT_EQ(desk.platform->GetWindowText(thai, 80), kThaiTitle);
    EXPECT_EQ(desk.platform->GetWindowText(thai, 3), "\u0E2B\u0E19\u0E49");
    EXPECT_EQ(desk.platform->GetWindowText(thai, 0), "");
}

TEST(X11Windows, HotkeyCommandGivesTheWindowTheFocus)
{
    Desktop desk;
    desk.session.startCatTerminal(desk.path("a.txt"), "first");
    desk.session.startCatTerminal(desk.path("b.txt"), "second");
    const WindowId first = *desk.session.findWindow("first");
    ASSERT_NE(desk.session.focusedWindow(), first);

    desk.platform->SendMessage(first, WM_SYSCOMMAND, SC_HOTKEY, static_cast<intptr_t>(first));
    desk.platform->SendMessage(first, WM_SYSCOMMAND, SC_RESTORE, static_cast<intptr_t>(first));

    EXPECT_TRUE(waitFor([&] { return desk.session.focusedWindow() == first; }));
}

TEST(X11Windows, RestoreCommandBringsBackAMinimisedWindow)
{
    Desktop desk;
    desk.session.startCatTerminal(desk.path("a.txt"), "first");
    desk.session.startCatTerminal(desk.path("b.txt"), "second");
    const WindowId first = *desk.session.findWindow("first");
    desk.session.run({"xdotool", "windowminimize", "--sync", std::to_string(first)});
    ASSERT_NE(desk.session.focusedWindow(), first);

    desk.platform->SendMessage(first, WM_SYSCOMMAND, SC_HOTKEY, static_cast<intptr_t>(first));
    desk.platform->SendMessage(first, WM_SYSCOMMAND, SC_RESTORE, static_cast<intptr_t>(first));

    EXPECT_TRUE(waitFor([&] { return desk.session.focusedWindow() == first; }));
    const std::string visible =
        desk.session.run({"xdotool", "search", "--onlyvisible", "--name", "^first$"});
    EXPECT_NE(visible.find(std::to_string(first)), std::string::npos);
}

TEST(X11Windows, AVanishedWindowIsNoError)
{
    Desktop desk;
    const pid_t term = desk.session.startCatTerminal(desk.path("a.txt"), "gone");
    const WindowId gone = *desk.session.findWindow("gone");
    desk.session.stop(term);
    waitFor([&] { return !desk.session.findWindow("gone"); });

    EXPECT_EQ(desk.platform->GetWindowText(gone, 80), "");
    desk.platform->SendMessage(gone, WM_SYSCOMMAND, SC_HOTKEY, 0);
    desk.platform->SendMessage(gone, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_EQ(desk.platform->FindWindow("gone"), 0u);
}

// A Qt window lists WM_TAKE_FOCUS, as Qt does for every window; declared a window that never
// takes the focus, it lists every other protocol still, in the same order.
TEST(X11Windows, ANoInputWindowListsEveryProtocolButTakeFocus)
{
    Desktop desk;
    desk.session.spawn({XSession::binDir() + "/text_client", desk.path("text.txt"), "x"});
    const WindowId window = desk.session.waitForWindow("text-target");
    std::vector<std::string> before = windowProtocols(desk.session.display(), window);
    ASSERT_NE(std::find(before.begin(), before.end(), "WM_TAKE_FOCUS"), before.end());

    desk.platform->declareNoInputWindow(window);
    std::erase(before, "WM_TAKE_FOCUS");
    EXPECT_EQ(windowProtocols(desk.session.display(), window), before);
    EXPECT_FALSE(before.empty());
}

}  // namespace
}  // namespace dwell::test
