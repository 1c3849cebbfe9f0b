#include "WaylandConnection.h"

#include "base/Log.h"

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>

namespace dwell {
namespace {

// How long a flush waits for the compositor to read a full socket buffer.
constexpr int kFlushWaitMs = 2000;

void handleGlobal(void* data, wl_registry*, uint32_t name, const char* interface, uint32_t version)
{
    static_cast<WaylandConnection*>(data)->onGlobal(name, interface, version);
}

void handleGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener{handleGlobal, handleGlobalRemove};

}  // namespace

std::unique_ptr<WaylandConnection> WaylandConnection::connect(const std::string& displayName,
                                                              std::string& error)
{
    const char* name = displayName.empty() ? nullptr : displayName.c_str();
    wl_display* display = wl_display_connect(name);
    if (!display) {
        const char* shown = name ? name : std::getenv("WAYLAND_DISPLAY");
        error = std::string("Cannot connect to the Wayland compositor ") + (shown ? shown : "")
                + ": check that it runs and that WAYLAND_DISPLAY and XDG_RUNTIME_DIR are right";
        log::warning(log::Category::Platform,
                     std::string("wl_display_connect failed: ") + std::strerror(errno));
        return nullptr;
    }
    std::unique_ptr<WaylandConnection> connection(new WaylandConnection(display));
    connection->m_registry = wl_display_get_registry(display);
    wl_registry_add_listener(connection->m_registry, &kRegistryListener, connection.get());
    if (wl_display_roundtrip(display) < 0) {
        error = "The Wayland compositor closed the connection";
        log::warning(log::Category::Platform, "the first roundtrip with the compositor failed");
        return nullptr;
    }
    if (const Global seat = connection->global(wl_seat_interface.name); seat.name)
        connection->m_seat = static_cast<wl_seat*>(
            wl_registry_bind(connection->m_registry, seat.name, &wl_seat_interface,
                             std::min<uint32_t>(seat.version, wl_seat_interface.version)));
    log::debugWith(log::Category::Platform, [&] {
        std::string globals;
        for (const auto& [interface, global] : connection->m_globals)
            globals += (globals.empty() ? "" : " ") + interface;
        return "the compositor offers " + globals;
    });
    return connection;
}

WaylandConnection::WaylandConnection(wl_display* display) : m_display(display) {}

WaylandConnection::~WaylandConnection()
{
    if (m_seat)
        wl_seat_destroy(m_seat);
    if (m_registry)
        wl_registry_destroy(m_registry);
    wl_display_flush(m_display);
    wl_display_disconnect(m_display);
}

void WaylandConnection::onGlobal(uint32_t name, const char* interface, uint32_t version)
{
    // The first of several (a second seat) is the one used.
    m_globals.try_emplace(interface, Global{name, version});
}

WaylandConnection::Global WaylandConnection::global(std::string_view interface) const
{
    const auto it = m_globals.find(interface);
    return it == m_globals.end() ? Global{} : it->second;
}

void* WaylandConnection::bind(const wl_interface& interface, uint32_t maxVersion) const
{
    const Global g = global(interface.name);
    if (!g.name)
        return nullptr;
    return wl_registry_bind(
        m_registry, g.name, &interface,
        std::min({g.version, maxVersion, static_cast<uint32_t>(interface.version)}));
}

bool WaylandConnection::alive() const
{
    return wl_display_get_error(m_display) == 0;
}

bool WaylandConnection::sync()
{
    if (alive() && wl_display_roundtrip(m_display) >= 0 && alive())
        return true;
    reportBroken("a roundtrip");
    return false;
}

bool WaylandConnection::flush()
{
    // A full socket buffer is no error: wait until the compositor has read some of it.
    while (alive()) {
        if (wl_display_flush(m_display) >= 0)
            return true;
        if (errno != EAGAIN)
            break;
        pollfd out{wl_display_get_fd(m_display), POLLOUT, 0};
        if (::poll(&out, 1, kFlushWaitMs) <= 0)
            break;
    }
    reportBroken("handing requests over");
    return false;
}

void WaylandConnection::reportBroken(const char* during)
{
    // Once: every later request fails the same way.
    if (m_reportedBroken)
        return;
    m_reportedBroken = true;
    log::warning(log::Category::Platform, std::string("the Wayland connection broke during ")
                                              + during + " (protocol error "
                                              + std::to_string(wl_display_get_error(m_display))
                                              + "): nothing more reaches the desktop");
}

}  // namespace dwell
