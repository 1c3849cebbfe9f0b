// The suite's window notices as a property of each window: _DWELLPAD_PANEL, 32-bit INTEGER
// items: a format number (1), the notice's flags, the count of controls, then x, y, width
// and height of each control relative to the window, in the server's pixels.

#include "X11PanelWindows.h"

#include "X11PlatformImpl.h"
#include "XProperties.h"

#include <X11/Xatom.h>

#include <cstdio>
#include <deque>
#include <optional>
#include <utility>

namespace dwell {
namespace {

constexpr const char* kNoticeProperty = "_DWELLPAD_PANEL";
constexpr long kFormat = 1;
// A notice with more controls than this is no notice of ours.
constexpr unsigned long kMostControls = 4096;
// How deep below a top-level window of the screen the notice may sit: a window manager puts
// its frame around a client, and KWin another window in between.
constexpr int kFrameDepth = 3;

class X11PanelWindows final : public PanelWindows {
public:
    explicit X11PanelWindows(Display* display)
        : m_display(display), m_notice(xprop::atom(display, kNoticeProperty))
    {
    }

    void publish(WindowId window, const PanelNotice& notice) override
    {
        std::vector<long> items{kFormat, long(notice.flags), long(notice.controls.size())};
        for (const PixelRect& c : notice.controls)
            items.insert(items.end(), {c.x, c.y, c.width, c.height});
        XErrorTrap trap(m_display);
        XChangeProperty(m_display, Window(window), m_notice, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(items.data()), int(items.size()));
        if (trap.failed())
            std::fprintf(stderr,
                         "cannot tell the X server where the controls of window 0x%lx are: the "
                         "other program may cover them\n",
                         static_cast<unsigned long>(window));
    }

    std::vector<SuiteWindow> list() override
    {
        std::vector<SuiteWindow> out;
        XErrorTrap trap(m_display);
        Window root = DefaultRootWindow(m_display);
        // Bottom to top, as the server stacks them.
        for (const Window top : children(root)) {
            XWindowAttributes frame;
            if (!XGetWindowAttributes(m_display, top, &frame) || frame.map_state != IsViewable)
                continue;
            auto found = findNotice(top);
            if (!found)
                continue;
            SuiteWindow w;
            w.window = found->first;
            w.notice = std::move(found->second);
            w.frame = {frame.x, frame.y, frame.width + 2 * frame.border_width,
                       frame.height + 2 * frame.border_width};
            XWindowAttributes client;
            int x = 0, y = 0;
            Window child;
            if (!XGetWindowAttributes(m_display, Window(w.window), &client)
                || !XTranslateCoordinates(m_display, Window(w.window), root, 0, 0, &x, &y, &child))
                continue;
            w.client = {x, y, client.width, client.height};
            w.title = xprop::windowTitle(m_display, Window(w.window));
            out.push_back(std::move(w));
        }
        return out;
    }

private:
    std::vector<Window> children(Window parent)
    {
        Window root = 0, parentOut = 0;
        Window* list = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, parent, &root, &parentOut, &list, &count))
            return {};
        std::vector<Window> out(list, list + count);
        if (list)
            XFree(list);
        return out;
    }

    std::optional<PanelNotice> readNotice(Window w)
    {
        const std::vector<unsigned long> raw = xprop::readLongs(m_display, w, m_notice, XA_INTEGER);
        if (raw.size() < 3 || long(raw[0]) != kFormat || raw[2] > kMostControls
            || raw.size() != 3 + 4 * raw[2])
            return std::nullopt;
        PanelNotice notice;
        notice.flags = uint32_t(raw[1]);
        for (size_t i = 3; i < raw.size(); i += 4)
            notice.controls.push_back({int(long(raw[i])), int(long(raw[i + 1])),
                                       int(long(raw[i + 2])), int(long(raw[i + 3]))});
        return notice;
    }

    // The window at or below top that carries a notice, breadth first.
    std::optional<std::pair<WindowId, PanelNotice>> findNotice(Window top)
    {
        std::deque<std::pair<Window, int>> queue{{top, 0}};
        while (!queue.empty()) {
            const auto [w, depth] = queue.front();
            queue.pop_front();
            if (auto notice = readNotice(w))
                return std::pair{WindowId(w), std::move(*notice)};
            if (depth < kFrameDepth)
                for (const Window child : children(w))
                    queue.emplace_back(child, depth + 1);
        }
        return std::nullopt;
    }

    Display* m_display;
    Atom m_notice;
};

}  // namespace

std::unique_ptr<PanelWindows> createX11PanelWindows(_XDisplay* display)
{
    if (!display)
        return nullptr;
    return std::make_unique<X11PanelWindows>(display);
}

}  // namespace dwell
