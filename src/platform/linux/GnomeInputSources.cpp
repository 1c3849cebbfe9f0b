// GNOME's input sources through GIO's GSettings, and the shell's switch-input-source binding
// sent as keys.
//
// How the GNOME shell (43) switches, which the steps below rely on: its binding opens a
// switcher over the sources in most-recently-used order, starting on the second; released at
// once, it activates that one. The forward binding therefore goes to the source used before
// the current one, and the backward binding (Shift+Super+Space) to the least recently used,
// which makes it the most recent: repeated backward uses visit every source in turn. A binding
// that arrives while the shell still finishes the previous switch is dropped (measured: 5 of
// 20 back to back; none of 90 with 50 ms between), and dropped keys reach no application.
// The shell makes the new layout active before it lets the keyboard go: a key sent in between
// goes to the shell and is lost (the key right after EN/TH, now and then on a busy machine).

#include "GnomeInputSources.h"

#include "base/Ascii.h"
#include "base/Log.h"

#include <gio/gio.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <thread>

namespace dwell {
namespace {

using namespace std::chrono_literals;

constexpr const char* kInputSourcesSchema = "org.gnome.desktop.input-sources";
constexpr const char* kSourcesKey = "sources";
constexpr const char* kBindingsSchema = "org.gnome.desktop.wm.keybindings";
constexpr const char* kForwardKey = "switch-input-source";
constexpr const char* kBackwardKey = "switch-input-source-backward";
constexpr const char* kXkb = "xkb";
// What the shell types with when the user has no input source at all.
constexpr const char* kShellDefaultLayout = "us";
// The shell puts three sources into one XKB keymap (XKB has four groups; the fourth holds the
// layout of the user's language, for shortcuts) and loads another keymap for the next three.
constexpr size_t kSourcesPerKeymap = 3;

struct ModifierName {
    const char* name;  // as GNOME's accelerators write it, between < and >
    uint32_t keysym;   // the left-hand key that holds it
};
// clang-format off
constexpr std::array kModifierNames = {
    ModifierName{"shift",   XKB_KEY_Shift_L},
    ModifierName{"control", XKB_KEY_Control_L},
    ModifierName{"ctrl",    XKB_KEY_Control_L},
    ModifierName{"primary", XKB_KEY_Control_L},
    ModifierName{"alt",     XKB_KEY_Alt_L},
    ModifierName{"mod1",    XKB_KEY_Alt_L},
    ModifierName{"super",   XKB_KEY_Super_L},
    ModifierName{"mod4",    XKB_KEY_Super_L},
    ModifierName{"meta",    XKB_KEY_Meta_L},
    ModifierName{"hyper",   XKB_KEY_Hyper_L},
};
// clang-format on

void logLine(const std::string& text)
{
    std::fprintf(stderr, "GNOME input sources: %s\n", text.c_str());
}

bool waitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (pred())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(5ms);
    }
}

// A schema of the system's settings with the key this module needs, or null and why not.
// g_settings_new would abort the program for a schema that is not installed.
GSettings* openSettings(const char* schemaId, const char* key, std::string& error)
{
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* schema =
        source ? g_settings_schema_source_lookup(source, schemaId, TRUE) : nullptr;
    if (!schema || !g_settings_schema_has_key(schema, key)) {
        if (schema)
            g_settings_schema_unref(schema);
        error = std::string("the settings schema ") + schemaId + " (with its key " + key
                + ") is not installed; install gsettings-desktop-schemas";
        return nullptr;
    }
    GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
    g_settings_schema_unref(schema);
    return settings;
}

std::string joined(const std::vector<std::string>& items)
{
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : ", ") + item;
    return out;
}

}  // namespace

std::optional<KeyChord> parseAccelerator(std::string_view text)
{
    KeyChord chord;
    while (!text.empty() && text.front() == '<') {
        const size_t close = text.find('>');
        if (close == std::string_view::npos)
            return std::nullopt;
        const std::string_view name = text.substr(1, close - 1);
        const auto* modifier =
            std::find_if(kModifierNames.begin(), kModifierNames.end(), [&](const ModifierName& m) {
                return ascii::equalsIgnoringCase(name, m.name);
            });
        if (modifier == kModifierNames.end())
            return std::nullopt;
        if (std::find(chord.modifiers.begin(), chord.modifiers.end(), modifier->keysym)
            == chord.modifiers.end())
            chord.modifiers.push_back(modifier->keysym);
        text.remove_prefix(close + 1);
    }
    if (text.empty() || text == "disabled")
        return std::nullopt;
    const std::string keyName(text);
    xkb_keysym_t key = xkb_keysym_from_name(keyName.c_str(), XKB_KEYSYM_NO_FLAGS);
    if (key == XKB_KEY_NoSymbol)
        key = xkb_keysym_from_name(keyName.c_str(), XKB_KEYSYM_CASE_INSENSITIVE);
    if (key == XKB_KEY_NoSymbol)
        return std::nullopt;
    chord.key = key;
    return chord;
}

bool gnomeOwnsKeyboardLayout(const char* currentDesktop)
{
    std::string_view rest = currentDesktop ? currentDesktop : "";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        if (ascii::equalsIgnoringCase(rest.substr(0, colon), "GNOME"))
            return true;
        if (colon == std::string_view::npos)
            break;
        rest.remove_prefix(colon + 1);
    }
    return false;
}

struct GnomeInputSources::Settings {
    GSettings* sources = nullptr;   // org.gnome.desktop.input-sources
    GSettings* bindings = nullptr;  // org.gnome.desktop.wm.keybindings
    ~Settings()
    {
        if (sources)
            g_object_unref(sources);
        if (bindings)
            g_object_unref(bindings);
    }
};

std::unique_ptr<GnomeInputSources> GnomeInputSources::open(InputSourceDesktop& desktop,
                                                           std::string& error)
{
    return open(desktop, error, Timing{});
}

std::unique_ptr<GnomeInputSources> GnomeInputSources::open(InputSourceDesktop& desktop,
                                                           std::string& error, Timing timing)
{
    auto settings = std::make_unique<Settings>();
    settings->sources = openSettings(kInputSourcesSchema, kSourcesKey, error);
    if (settings->sources)
        settings->bindings = openSettings(kBindingsSchema, kForwardKey, error);
    if (!settings->bindings)
        return nullptr;
    error.clear();
    return std::unique_ptr<GnomeInputSources>(
        new GnomeInputSources(desktop, std::move(settings), timing));
}

GnomeInputSources::GnomeInputSources(InputSourceDesktop& desktop,
                                     std::unique_ptr<Settings> settings, Timing timing)
    : m_desktop(desktop), m_settings(std::move(settings)), m_timing(timing)
{
}

GnomeInputSources::~GnomeInputSources() = default;

std::vector<InputSource> GnomeInputSources::sources() const
{
    std::vector<InputSource> out;
    GVariant* value = g_settings_get_value(m_settings->sources, kSourcesKey);
    if (g_variant_is_of_type(value, G_VARIANT_TYPE("a(ss)"))) {
        GVariantIter iter;
        g_variant_iter_init(&iter, value);
        const char* type = nullptr;
        const char* id = nullptr;
        while (g_variant_iter_next(&iter, "(&s&s)", &type, &id))
            out.push_back({type, id});
    }
    g_variant_unref(value);
    return out;
}

bool GnomeInputSources::addSource(const std::string& layout)
{
    std::vector<InputSource> list = sources();
    const InputSource wanted{kXkb, layout};
    if (std::find(list.begin(), list.end(), wanted) != list.end())
        return true;

    std::string active = m_desktop.activeLayout();
    if (list.empty()) {
        const std::string kept = active.empty() ? kShellDefaultLayout : active;
        if (kept != layout)
            list.push_back({kXkb, kept});
    }
    list.push_back(wanted);

    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a(ss)"));
    for (const InputSource& source : list)
        g_variant_builder_add(&builder, "(ss)", source.type.c_str(), source.id.c_str());
    if (!g_settings_set_value(m_settings->sources, kSourcesKey, g_variant_builder_end(&builder))) {
        logLine("cannot add " + layout + " to the input sources: the setting is locked");
        return false;
    }
    g_settings_sync();

    // The shell reloads the sources and keeps the current one active. The new layout shows
    // in the keymap when it shares one with the current source; otherwise nothing shows, and
    // only the pause below gives the shell its time.
    const auto current = std::find_if(list.begin(), list.end(), [&](const InputSource& s) {
        return s.type == kXkb && s.id == active;
    });
    const size_t added = list.size() - 1;
    const bool shown =
        current != list.end()
        && size_t(current - list.begin()) / kSourcesPerKeymap == added / kSourcesPerKeymap;
    if (shown
        && !waitFor(
            [&] {
                const std::vector<std::string> keymap = m_desktop.keymapLayouts();
                return std::find(keymap.begin(), keymap.end(), layout) != keymap.end();
            },
            m_timing.keymapWait)) {
        logLine(layout
                + " is in the input sources, but the desktop's keymap did not take it up "
                  "(is the GNOME shell running?)");
        return false;
    }
    std::this_thread::sleep_for(m_timing.settle);
    return true;
}

std::optional<size_t> GnomeInputSources::currentSource() const
{
    const std::string active = m_desktop.activeLayout();
    if (active.empty())
        return std::nullopt;
    const std::vector<InputSource> list = sources();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].type == kXkb && list[i].id == active)
            return i;
    return std::nullopt;
}

bool GnomeInputSources::switchToNext()
{
    if (sources().size() < 2)
        return false;  // the shell has nothing to switch to
    return tapBinding(Direction::Forward, m_desktop.activeLayout());
}

bool GnomeInputSources::switchTo(const std::string& layout)
{
    if (!addSource(layout))
        return false;
    std::string active = m_desktop.activeLayout();
    if (active == layout)
        return true;
    if (active.empty()) {
        logLine("cannot tell which layout is active, so cannot switch to " + layout);
        return false;
    }
    // One forward use, then backward ones, reach every source within one use fewer than
    // there are sources (see the top of this file).
    const size_t count = sources().size();
    Direction direction = Direction::Forward;
    for (size_t use = 0; use + 1 < count; ++use) {
        if (use > 0)
            std::this_thread::sleep_for(m_timing.settle);
        if (!tapBinding(direction, active))
            return false;
        active = m_desktop.activeLayout();
        if (active == layout)
            return true;
        direction = Direction::Backward;
    }
    logLine(layout + " is not active after " + std::to_string(count - 1)
            + " switches of the input source; " + active + " is");
    return false;
}

bool GnomeInputSources::tapBinding(Direction direction, const std::string& before)
{
    const char* key = direction == Direction::Forward ? kForwardKey : kBackwardKey;
    std::vector<std::string> accelerators;
    if (gchar** list = g_settings_get_strv(m_settings->bindings, key)) {
        for (gchar** a = list; *a; ++a)
            accelerators.emplace_back(*a);
        g_strfreev(list);
    }
    // The first of the user's accelerators whose keys the keymap has.
    const std::string* sent = nullptr;
    for (const std::string& accelerator : accelerators) {
        const std::optional<KeyChord> chord = parseAccelerator(accelerator);
        if (chord && sendChord(*chord)) {
            sent = &accelerator;
            break;
        }
    }
    if (!sent) {
        logLine(std::string("no key of the keymap sends the ") + key + " binding ("
                + (accelerators.empty() ? "none is set" : joined(accelerators)) + ")");
        return false;
    }
    if (before.empty()) {
        waitForRelease();
        return true;  // nothing to compare with: the platform cannot tell the layout
    }
    const auto switched = [&] { return m_desktop.activeLayout() != before; };
    bool done = waitFor(switched, m_timing.switchWait);
    if (!done) {
        // The shell drops a binding that comes while it is still taking up a change of the
        // sources or of the layout; a second one, a wait later, reaches it.
        const std::optional<KeyChord> chord = parseAccelerator(*sent);
        done = chord && sendChord(*chord) && waitFor(switched, m_timing.switchWait);
    }
    waitForRelease();
    if (!done)
        logLine("the desktop did not switch its input source on " + *sent + " (" + before
                + " is still active)");
    return done;
}

void GnomeInputSources::waitForRelease()
{
    const auto start = std::chrono::steady_clock::now();
    if (!waitFor([&] { return !m_desktop.inputHeldElsewhere(); }, m_timing.releaseWait)) {
        logLine("another program still holds the keyboard after the switch of the input "
                "source; the next key may not reach the application");
        return;
    }
    log::debugWith(log::Category::Platform, [&] {
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        return "GNOME input sources: the keyboard was free " + std::to_string(waited.count())
               + " ms after the switch";
    });
}

bool GnomeInputSources::sendChord(const KeyChord& chord)
{
    std::vector<uint32_t> held;
    bool sent = true;
    for (const uint32_t modifier : chord.modifiers) {
        if (!(sent = m_desktop.sendKeysym(modifier, true)))
            break;
        held.push_back(modifier);
    }
    if (sent && (sent = m_desktop.sendKeysym(chord.key, true)))
        m_desktop.sendKeysym(chord.key, false);
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        m_desktop.sendKeysym(*it, false);
    return sent;
}

}  // namespace dwell
