#pragma once
// GNOME's keyboard layouts as the user chose them (org.gnome.desktop.input-sources), read
// only: the XKB sources in their order, which GNOME's shell turns into the groups of the
// desktop's keymap, and the one it types with now (the first of the most recently used that
// is among them). No GLib type here.

#include <memory>
#include <string>
#include <vector>

namespace dwell {

struct DesktopLayouts {
    std::vector<std::string> layouts;  // "us", "th", "us+dvorak"; empty when none are known
    unsigned current = 0;              // index into layouts
    bool operator==(const DesktopLayouts&) const = default;
};

class GnomeLayouts {
public:
    // Opens GNOME's input-source settings; when its schemas are not installed (logged once)
    // every read answers no layouts.
    GnomeLayouts();
    ~GnomeLayouts();
    GnomeLayouts(const GnomeLayouts&) = delete;
    GnomeLayouts& operator=(const GnomeLayouts&) = delete;

    // Empty layouts when the schemas are missing or the user has no XKB source (the desktop
    // then types US English, or its system layout). The shell writes the most recently used
    // sources once IBus is up: without IBus the current one reads as the first.
    DesktopLayouts read() const;

private:
    struct Settings;
    std::unique_ptr<Settings> m_settings;
};

}  // namespace dwell
