// The foreign-toplevel list (see ToplevelList.h): the handles' listeners, the reader thread
// and the calls that read the list.

#include "ToplevelList.h"

#include "WaylandConnection.h"

#include "base/Log.h"
#include "base/Utf8.h"

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace dwell {

struct ToplevelList::State {
    struct Window {
        zwlr_foreign_toplevel_handle_v1* handle = nullptr;
        std::string title;
        bool minimized = false;
        bool listed = false;  // its first "done" came: the compositor has described it
    };

    wl_display* display = nullptr;
    wl_seat* seat = nullptr;
    wl_event_queue* queue = nullptr;
    zwlr_foreign_toplevel_manager_v1* manager = nullptr;
    std::thread reader;
    int wake[2] = {-1, -1};
    std::atomic<bool> stopping{false};

    // Everything below is guarded by mutex; the listeners run with it held.
    std::mutex mutex;
    std::condition_variable synced;
    std::map<WindowId, Window> windows;  // in the order the compositor listed them
    std::map<zwlr_foreign_toplevel_handle_v1*, WindowId> ids;
    WindowId nextId = 1;
    unsigned syncsAsked = 0, syncsDone = 0;

    Window* find(zwlr_foreign_toplevel_handle_v1* handle)
    {
        const auto it = ids.find(handle);
        return it == ids.end() ? nullptr : &windows[it->second];
    }
    void read();
    // Waits until every change the compositor had sent before this call is in the list.
    void catchUp();
};

namespace {

using Toplevels = ToplevelList::State;

void onTitle(void* data, zwlr_foreign_toplevel_handle_v1* handle, const char* title)
{
    if (auto* w = static_cast<Toplevels*>(data)->find(handle))
        w->title = title ? title : "";
}

void onAppId(void*, zwlr_foreign_toplevel_handle_v1*, const char*) {}
void onOutput(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}

void onState(void* data, zwlr_foreign_toplevel_handle_v1* handle, wl_array* states)
{
    auto* w = static_cast<Toplevels*>(data)->find(handle);
    if (!w)
        return;
    w->minimized = false;
    const auto* state = static_cast<const uint32_t*>(states->data);
    for (size_t i = 0; i < states->size / sizeof(uint32_t); ++i)
        if (state[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MINIMIZED)
            w->minimized = true;
}

void onDone(void* data, zwlr_foreign_toplevel_handle_v1* handle)
{
    if (auto* w = static_cast<Toplevels*>(data)->find(handle))
        w->listed = true;
}

void onClosed(void* data, zwlr_foreign_toplevel_handle_v1* handle)
{
    auto* t = static_cast<Toplevels*>(data);
    const auto it = t->ids.find(handle);
    if (it != t->ids.end()) {
        t->windows.erase(it->second);
        t->ids.erase(it);
    }
    zwlr_foreign_toplevel_handle_v1_destroy(handle);
}

void onParent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

const zwlr_foreign_toplevel_handle_v1_listener kHandleListener{
    onTitle, onAppId, onOutput, onOutput, onState, onDone, onClosed, onParent};

void onToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                zwlr_foreign_toplevel_handle_v1* handle)
{
    auto* t = static_cast<Toplevels*>(data);
    const WindowId id = t->nextId++;
    t->windows[id].handle = handle;
    t->ids[handle] = id;
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &kHandleListener, t);
}

void onFinished(void* data, zwlr_foreign_toplevel_manager_v1* manager)
{
    static_cast<Toplevels*>(data)->manager = nullptr;
    zwlr_foreign_toplevel_manager_v1_destroy(manager);
}

const zwlr_foreign_toplevel_manager_v1_listener kManagerListener{onToplevel, onFinished};

void onSynced(void* data, wl_callback* callback, uint32_t)
{
    auto* t = static_cast<Toplevels*>(data);
    ++t->syncsDone;
    t->synced.notify_all();
    wl_callback_destroy(callback);
}

const wl_callback_listener kSyncListener{onSynced};

}  // namespace

void ToplevelList::State::read()
{
    // Every way out of the loop is a broken connection or the owner's stop: either way the
    // list stays as it is and every later catch-up returns at once.
    const char* failed = nullptr;
    while (!stopping && !failed) {
        {
            std::lock_guard lock(mutex);
            while (wl_display_prepare_read_queue(display, queue) != 0) {
                // A broken connection leaves events queued that can never be dispatched: the
                // loop would spin here for good, holding the lock.
                if (wl_display_dispatch_queue_pending(display, queue) < 0) {
                    failed = "dispatching its events";
                    break;
                }
            }
        }
        if (failed)
            break;
        if (wl_display_flush(display) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(display);
            failed = "handing requests over";
            break;
        }
        pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {wake[0], POLLIN, 0}};
        const int ready = poll(fds, 2, -1);
        if (ready > 0 && (fds[0].revents & POLLIN)) {
            if (wl_display_read_events(display) < 0)
                failed = "reading its events";
        } else {
            wl_display_cancel_read(display);
            if (ready < 0 && errno != EINTR)
                failed = "waiting for its events";
            else if (fds[0].revents & (POLLERR | POLLHUP))
                failed = "waiting for its events (the connection hung up)";
        }
        if (failed)
            break;
        std::lock_guard lock(mutex);
        if (wl_display_dispatch_queue_pending(display, queue) < 0)
            failed = "dispatching its events";
    }
    if (failed)
        log::warning(log::Category::Platform,
                     std::string("the window list stopped: the connection broke while ") + failed
                         + " (" + std::strerror(errno) + ")");
    std::lock_guard lock(mutex);
    stopping = true;
    synced.notify_all();
}

void ToplevelList::State::catchUp()
{
    std::unique_lock lock(mutex);
    if (stopping)
        return;
    // The callback is made and given its listener under the lock, so the reader cannot
    // dispatch its answer before it has somewhere to go.
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    wl_callback* callback = wl_display_sync(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    wl_callback_add_listener(callback, &kSyncListener, this);
    const unsigned target = ++syncsAsked;
    wl_display_flush(display);
    synced.wait_for(lock, std::chrono::seconds(2), [&] { return syncsDone >= target || stopping; });
}

std::unique_ptr<ToplevelList> ToplevelList::start(WaylandConnection& connection)
{
    const WaylandConnection::Global global =
        connection.global(zwlr_foreign_toplevel_manager_v1_interface.name);
    if (!global.name)
        return nullptr;
    auto t = std::make_unique<State>();
    t->display = connection.display();
    t->seat = connection.seat();
    if (pipe2(t->wake, O_CLOEXEC) != 0) {
        log::warning(log::Category::Platform,
                     std::string("no window list: pipe2 failed: ") + std::strerror(errno));
        return nullptr;
    }
    t->queue = wl_display_create_queue(t->display);
    auto* registry = static_cast<wl_registry*>(wl_proxy_create_wrapper(connection.registry()));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(registry), t->queue);
    t->manager = static_cast<zwlr_foreign_toplevel_manager_v1*>(
        wl_registry_bind(registry, global.name, &zwlr_foreign_toplevel_manager_v1_interface,
                         std::min<uint32_t>(global.version, 3)));
    wl_proxy_wrapper_destroy(registry);
    zwlr_foreign_toplevel_manager_v1_add_listener(t->manager, &kManagerListener, t.get());
    State* raw = t.get();
    t->reader = std::thread([raw] { raw->read(); });
    return std::unique_ptr<ToplevelList>(new ToplevelList(std::move(t)));
}

ToplevelList::ToplevelList(std::unique_ptr<State> state) : m_state(std::move(state)) {}

ToplevelList::~ToplevelList()
{
    State& t = *m_state;
    t.stopping = true;
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(t.wake[1], &byte, 1);
    t.reader.join();
    for (auto& [id, w] : t.windows)
        zwlr_foreign_toplevel_handle_v1_destroy(w.handle);
    if (t.manager)
        zwlr_foreign_toplevel_manager_v1_destroy(t.manager);
    wl_event_queue_destroy(t.queue);
    ::close(t.wake[0]);
    ::close(t.wake[1]);
}

std::vector<WindowId> ToplevelList::EnumWindows()
{
    m_state->catchUp();
    std::lock_guard lock(m_state->mutex);
    std::vector<WindowId> out;
    for (const auto& [id, w] : m_state->windows)
        if (w.listed)
            out.push_back(id);
    return out;
}

WindowId ToplevelList::FindWindow(const std::string& title)
{
    m_state->catchUp();
    std::lock_guard lock(m_state->mutex);
    for (const auto& [id, w] : m_state->windows)
        if (w.listed && w.title == title)
            return id;
    return 0;
}

std::string ToplevelList::GetWindowText(WindowId window, int maxChars)
{
    if (window == 0 || maxChars <= 0)
        return {};
    std::lock_guard lock(m_state->mutex);
    const auto it = m_state->windows.find(window);
    if (it == m_state->windows.end())
        return {};
    return std::string(utf8::firstChars(it->second.title, maxChars));
}

bool ToplevelList::command(WindowId window, uintptr_t command)
{
    std::lock_guard lock(m_state->mutex);
    const auto it = m_state->windows.find(window);
    if (it == m_state->windows.end())
        return false;
    zwlr_foreign_toplevel_handle_v1* handle = it->second.handle;
    if (command == SC_HOTKEY) {
        zwlr_foreign_toplevel_handle_v1_activate(handle, m_state->seat);
    } else if (command == SC_RESTORE) {
        if (it->second.minimized) {
            zwlr_foreign_toplevel_handle_v1_unset_minimized(handle);
            zwlr_foreign_toplevel_handle_v1_activate(handle, m_state->seat);
        } else {
            zwlr_foreign_toplevel_handle_v1_unset_maximized(handle);
        }
    } else {
        return false;
    }
    return true;
}

}  // namespace dwell
