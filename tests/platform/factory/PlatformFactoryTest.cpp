// The platform factory's choices for each environment, and the Wayland injector's for each
// set of offers, with no display server: which platform a session gets, which way of sending
// keys a desktop gets and in which order, how its panels are shown, and what a start with
// nothing to connect to says.

#include "platform/factory/PlatformFactory.h"
#include "platform/wayland/InjectorChoice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace dwell {
namespace {

TEST(PlatformFactory, ChoosesTheDisplayServerOfTheSession)
{
    const struct {
        const char* name;
        SessionEnvironment environment;  // WAYLAND_DISPLAY, DISPLAY, XDG_SESSION_TYPE
        std::optional<DisplayServer> server;
    } rows[] = {
        // clang-format off
        {"an X11 session",                        {"",          ":0", "x11"},     DisplayServer::X11},
        {"X11 without a session type",            {"",          ":0", ""},        DisplayServer::X11},
        {"a Wayland session with XWayland",       {"wayland-0", ":0", "wayland"}, DisplayServer::Wayland},
        {"a Wayland session without XWayland",    {"wayland-0", "",   "wayland"}, DisplayServer::Wayland},
        {"Wayland started from a console",        {"wayland-0", ":1", "tty"},     DisplayServer::Wayland},
        {"Wayland without a session type",        {"wayland-0", ":1", ""},        DisplayServer::Wayland},
        // A nested or leftover WAYLAND_DISPLAY inside an X11 session: X11 programs are typed to.
        {"an X11 session naming a compositor",    {"wayland-0", ":0", "x11"},     DisplayServer::X11},
        {"nothing named",                         {"",          "",   "tty"},     std::nullopt},
        {"only a compositor in an X11 session",   {"wayland-0", "",   "x11"},     std::nullopt},
        // clang-format on
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const PlatformChoice choice = choosePlatform(row.environment);
        EXPECT_EQ(choice.server, row.server);
        EXPECT_EQ(choice.error.empty(), row.server.has_value()) << choice.error;
    }
}

TEST(PlatformFactory, AStartWithNothingToConnectToSaysWhatFailed)
{
    const struct {
        const char* name;
        SessionEnvironment environment;
        const char* says;
    } rows[] = {
        {"no display", {"", "", ""}, "neither WAYLAND_DISPLAY nor DISPLAY is set"},
        {"no X server there", {"", ":4097", "x11"}, "Cannot open the X display :4097"},
        {"no compositor there",
         {"dwellpad-no-such-compositor", "", "wayland"},
         "Cannot connect to the Wayland compositor dwellpad-no-such-compositor"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const PlatformStart started = createPlatform(row.environment);
        EXPECT_EQ(started.platform, nullptr);
        EXPECT_NE(started.error.find(row.says), std::string::npos) << started.error;
    }
}

TEST(InjectorChoice, TheFirstMethodOfferedWinsAndEachDesktopGetsItsWindowPolicy)
{
    using M = InjectionMethod;
    const struct {
        const char* name;
        InjectionOffers offers;  // virtual keyboard, fake input, Mutter's remote desktop
        std::vector<M> tried;
    } rows[] = {
        // clang-format off
        {"sway",                    {true,  false, false}, {M::VirtualKeyboard}},
        {"KWin, installed copy",    {false, true,  false}, {M::FakeInput}},
        {"GNOME",                   {false, false, true},  {M::MutterRemoteDesktop}},
        {"all of them",             {true,  true,  true},  {M::VirtualKeyboard, M::FakeInput,
                                                            M::MutterRemoteDesktop}},
        {"none",                    {false, false, false}, {}},
        // clang-format on
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(methodsToTry(row.offers), row.tried);
    }
    // wlroots compositors focus a managed XWayland panel; KWin and Mutter keep the focus.
    EXPECT_TRUE(windowPolicyFor(M::VirtualKeyboard).bypassWindowManager);
    EXPECT_FALSE(windowPolicyFor(M::FakeInput).bypassWindowManager);
    EXPECT_FALSE(windowPolicyFor(M::MutterRemoteDesktop).bypassWindowManager);
    for (M method : {M::VirtualKeyboard, M::FakeInput, M::MutterRemoteDesktop})
        EXPECT_EQ(windowPolicyFor(method).qtPlatform, "xcb");
    EXPECT_NE(noInjectionMethodError().find("org.gnome.Mutter.RemoteDesktop"), std::string::npos);
}

}  // namespace
}  // namespace dwell
