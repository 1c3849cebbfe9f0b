#include "XProperties.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace dwell::xprop {

Atom atom(Display* d, const char* name)
{
    return XInternAtom(d, name, False);
}

Property read(Display* d, Window w, Atom property, Atom type)
{
    Property p;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, property, 0, 1 << 20, False, type, &p.type, &p.format, &p.count,
                           &after, &data)
        != Success)
        return {};
    if (data) {
        // 32-bit items come as longs, whatever their width in the protocol.
        const size_t itemSize = p.format == 32 ? sizeof(long) : static_cast<size_t>(p.format / 8);
        p.bytes.assign(data, data + itemSize * p.count);
        XFree(data);
    }
    return p;
}

std::vector<unsigned long> readLongs(Display* d, Window w, Atom property, Atom type)
{
    const Property p = read(d, w, property, type);
    if (p.format != 32)
        return {};
    const auto* items = reinterpret_cast<const unsigned long*>(p.bytes.data());
    return {items, items + p.count};
}

std::string windowTitle(Display* d, Window w)
{
    const Atom utf8 = atom(d, "UTF8_STRING");
    const Property name = read(d, w, atom(d, "_NET_WM_NAME"), utf8);
    if (name.type == utf8 && name.format == 8)
        return {name.bytes.begin(), name.bytes.end()};
    // WM_NAME may be Latin-1 or compound text: let Xlib convert it to UTF-8.
    XTextProperty text;
    if (!XGetWMName(d, w, &text) || !text.value)
        return {};
    std::string title;
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(d, &text, &list, &count) >= Success && list && count > 0)
        title = list[0];
    else
        title.assign(reinterpret_cast<char*>(text.value), text.nitems);
    if (list)
        XFreeStringList(list);
    XFree(text.value);
    return title;
}

std::string windowManagerName(Display* d)
{
    const std::vector<unsigned long> check =
        readLongs(d, DefaultRootWindow(d), atom(d, "_NET_SUPPORTING_WM_CHECK"), XA_WINDOW);
    if (check.empty() || check[0] == 0)
        return {};
    // The check window of a window manager that is gone may be gone too: its read fails
    // (callers trap the error) and the name reads as empty.
    return windowTitle(d, static_cast<Window>(check[0]));
}

}  // namespace dwell::xprop
