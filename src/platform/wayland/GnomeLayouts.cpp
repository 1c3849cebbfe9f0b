#include "GnomeLayouts.h"

#include "base/Log.h"

#include <gio/gio.h>

#include <algorithm>

namespace dwell {
namespace {

constexpr const char* kSchema = "org.gnome.desktop.input-sources";
// An XKB keymap has at most four groups; GNOME's shell keeps the first four sources there.
constexpr size_t kMaxGroups = 4;

// The "xkb" ids of a key of type a(ss), in order.
std::vector<std::string> xkbIds(GSettings* settings, const char* key)
{
    std::vector<std::string> ids;
    GVariant* value = g_settings_get_value(settings, key);
    GVariantIter iter;
    g_variant_iter_init(&iter, value);
    const char* type = nullptr;
    const char* id = nullptr;
    while (g_variant_iter_next(&iter, "(&s&s)", &type, &id))
        if (std::string_view(type) == "xkb")
            ids.emplace_back(id);
    g_variant_unref(value);
    return ids;
}

}  // namespace

struct GnomeLayouts::Settings {
    GSettings* settings = nullptr;
    ~Settings()
    {
        if (settings)
            g_object_unref(settings);
    }
};

GnomeLayouts::GnomeLayouts() : m_settings(std::make_unique<Settings>())
{
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* schema =
        source ? g_settings_schema_source_lookup(source, kSchema, TRUE) : nullptr;
    if (!schema) {
        log::warning(log::Category::Platform,
                     std::string("GNOME's settings schema ") + kSchema
                         + " is not installed: the desktop's layouts are not known");
        return;
    }
    m_settings->settings = g_settings_new_full(schema, nullptr, nullptr);
    g_settings_schema_unref(schema);
}

GnomeLayouts::~GnomeLayouts() = default;

DesktopLayouts GnomeLayouts::read() const
{
    DesktopLayouts out;
    GSettings* settings = m_settings->settings;
    if (!settings)
        return out;
    out.layouts = xkbIds(settings, "sources");
    if (out.layouts.size() > kMaxGroups)
        out.layouts.resize(kMaxGroups);
    for (const std::string& used : xkbIds(settings, "mru-sources")) {
        const auto it = std::find(out.layouts.begin(), out.layouts.end(), used);
        if (it != out.layouts.end()) {
            out.current = static_cast<unsigned>(it - out.layouts.begin());
            break;
        }
    }
    return out;
}

}  // namespace dwell
