#pragma once
// GNOME's keyboard layouts as the user chose them (org.gnome.desktop.input-sources), read
// only: the XKB sources in their order, which GNOME's shell turns into the groups of the
// desktop's keymap, and the one it types with now (the first of the most recently used that
// is among them). No GLib type here.

#include <string>
#include <vector>

namespace dwell {

struct DesktopLayouts {
    std::vector<std::string> layouts;  // "us", "th", "us+dvorak"; empty when none are known
    unsigned current = 0;              // index into layouts
};

// Empty layouts when GNOME's schemas are not installed or the user has no XKB source (the
// desktop then types US English, or its system layout).
DesktopLayouts readGnomeLayouts();

}  // namespace dwell
