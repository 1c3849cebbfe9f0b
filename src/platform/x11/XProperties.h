#pragma once
// Reading window properties, written once for every part of the X11 platform that reads
// them (the windows of other programs, the notices of the suite's panels). Included by the
// .cpp files of this folder only: it brings in Xlib.

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace dwell::xprop {

Atom atom(Display* d, const char* name);

// One property of any type as raw items; empty when missing.
struct Property {
    Atom type = 0;
    int format = 0;
    std::vector<unsigned char> bytes;
    unsigned long count = 0;
};

Property read(Display* d, Window w, Atom property, Atom type);
// A property of 32-bit items (Xlib hands them over as longs); empty when it is missing or
// of another format.
std::vector<unsigned long> readLongs(Display* d, Window w, Atom property, Atom type);
// The window's title in UTF-8: _NET_WM_NAME, else WM_NAME converted; empty when it has none.
std::string windowTitle(Display* d, Window w);
// The name the running window manager gives itself on its EWMH check window ("Openbox",
// "GNOME Shell", ...); empty when none says.
std::string windowManagerName(Display* d);

}  // namespace dwell::xprop
