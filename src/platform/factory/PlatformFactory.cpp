#include "platform/factory/PlatformFactory.h"

#include "base/Log.h"
#include "platform/wayland/WaylandPlatform.h"
#include "platform/x11/X11PanelWindows.h"
#include "platform/x11/X11Platform.h"

#include <cstdlib>

namespace dwell {
namespace {

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

SessionEnvironment SessionEnvironment::ofThisProcess()
{
    return {variable("WAYLAND_DISPLAY"), variable("DISPLAY"), variable("XDG_SESSION_TYPE")};
}

PlatformChoice choosePlatform(const SessionEnvironment& environment)
{
    if (!environment.waylandDisplay.empty() && environment.sessionType != "x11")
        return {DisplayServer::Wayland, {}};
    if (!environment.display.empty())
        return {DisplayServer::X11, {}};
    return {std::nullopt, "No display: neither WAYLAND_DISPLAY nor DISPLAY is set; run the "
                          "program inside a desktop session"};
}

PlatformStart createPlatform(const SessionEnvironment& environment)
{
    const PlatformChoice choice = choosePlatform(environment);
    PlatformStart started;
    if (!choice.server) {
        started.error = choice.error;
        return started;
    }
    if (*choice.server == DisplayServer::Wayland) {
        log::debug(log::Category::Platform, "a Wayland session: " + environment.waylandDisplay);
        started = createWaylandPlatform(environment.waylandDisplay);
    } else {
        log::debug(log::Category::Platform, "an X11 session: " + environment.display);
        // Every window manager keeps the focus off a managed panel that refuses it.
        started.platform = createGuardedX11Platform(environment.display, started.error);
    }
    if (started.platform)
        started.error.clear();
    return started;
}

std::unique_ptr<PanelWindows> createPanelWindows(_XDisplay* x11Display)
{
    return x11Display ? createX11PanelWindows(x11Display) : nullptr;
}

}  // namespace dwell
