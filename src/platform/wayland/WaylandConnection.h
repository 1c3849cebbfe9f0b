#pragma once
// A connection to the compositor and what it announced: its globals (interface, name,
// version) and the seat. Owns the display, the registry and the seat (destroyed with it).
// The injectors and the window list bind the globals they use from here.
// No Wayland header here: the objects are held through their own incomplete types.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct wl_display;
struct wl_interface;
struct wl_registry;
struct wl_seat;

namespace dwell {

class WaylandConnection {
public:
    // Connects to the compositor named displayName (empty: WAYLAND_DISPLAY) and reads its
    // globals. Null, with what the user can do in error, when there is none to connect to.
    static std::unique_ptr<WaylandConnection> connect(const std::string& displayName,
                                                      std::string& error);
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    wl_display* display() const { return m_display; }
    wl_registry* registry() const { return m_registry; }
    // Null when the compositor offers no seat.
    wl_seat* seat() const { return m_seat; }

    struct Global {
        uint32_t name = 0, version = 0;
    };
    // The global of this interface; name 0 when the compositor offers none.
    Global global(std::string_view interface) const;
    bool offers(std::string_view interface) const { return global(interface).name != 0; }
    // Binds the global of interface at the lower of its version and maxVersion; null when
    // there is none.
    void* bind(const wl_interface& interface, uint32_t maxVersion) const;

    // False once the connection is broken (the compositor went away or refused a request).
    bool alive() const;
    // Waits until the compositor has handled every request sent so far. False when broken.
    bool sync();
    // Hands the requests made so far to the compositor without waiting. False when broken.
    bool flush();

    // The registry's announcement of one global (called from its listener).
    void onGlobal(uint32_t name, const char* interface, uint32_t version);

private:
    explicit WaylandConnection(wl_display* display);
    void reportBroken(const char* during);

    wl_display* m_display;
    wl_registry* m_registry = nullptr;
    wl_seat* m_seat = nullptr;
    std::map<std::string, Global, std::less<>> m_globals;
    bool m_reportedBroken = false;
};

}  // namespace dwell
