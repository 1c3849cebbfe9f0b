#pragma once
// GNOME's input sources: the keyboard layouts the user chose (org.gnome.desktop.input-sources),
// one of which the GNOME shell keeps active. The shell owns the layout on Xorg and on Wayland
// alike: a group that another program locks is put back within half a second. So Dwellpad
// switches input languages there the way the user does, with the shell's own
// switch-input-source key binding (Super+Space unless the user chose another), sent through
// the platform's own key injection. GNOME offers no public call to switch.
//
// No X11 and no GLib type appears here: the platform lends its keys and its view of the keymap
// through InputSourceDesktop, and the settings stay inside the .cpp file.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dwell {

// What the input sources need from the platform that holds them.
class InputSourceDesktop {
public:
    virtual ~InputSourceDesktop() = default;
    // Presses or releases the key that carries keysym (an XKB keysym), the way the platform
    // sends every other key. False, and nothing sent, when no key of the keymap carries it.
    virtual bool sendKeysym(uint32_t keysym, bool down) = 0;
    // The layouts of the desktop's keymap in group order, each "layout" or "layout+variant"
    // as input sources name them; empty when the platform cannot tell.
    virtual std::vector<std::string> keymapLayouts() = 0;
    // The one of those the keyboard types with now; empty when the platform cannot tell.
    virtual std::string activeLayout() = 0;
    // Whether another program holds the keyboard and pointer to itself now (the shell does
    // while its switcher is up): a key sent then goes to it, not to the user's application.
    virtual bool inputHeldElsewhere() = 0;
};

// One of the user's input sources: an XKB layout ("th", "us+intl") or an IBus engine.
struct InputSource {
    std::string type;  // "xkb" or "ibus"
    std::string id;
    bool operator==(const InputSource&) const = default;
};

// A key binding as GNOME writes it: the modifier keys to hold, then the key to tap.
struct KeyChord {
    std::vector<uint32_t> modifiers;  // keysyms, e.g. Super_L
    uint32_t key = 0;                 // keysym, e.g. space
    bool operator==(const KeyChord&) const = default;
};

// Parses one accelerator ("<Super>space", "<Shift><Control>k", "XF86Keyboard"); nullopt when
// it names no key ("", "disabled", an unknown modifier or key name).
std::optional<KeyChord> parseAccelerator(std::string_view text);

// Whether this session's GNOME shell owns the keyboard layout: XDG_CURRENT_DESKTOP (given
// here, may be null) names GNOME among its desktops, as GNOME's sessions set it
// ("GNOME", "ubuntu:GNOME", "GNOME-Classic:GNOME").
bool gnomeOwnsKeyboardLayout(const char* currentDesktop);

class GnomeInputSources {
public:
    // How long a switch may take before it counts as not taken, the pause the shell needs
    // after one switch before it hears the next binding, and the longest wait for the shell
    // to let the keyboard go after a switch.
    struct Timing {
        std::chrono::milliseconds switchWait{1000};
        std::chrono::milliseconds keymapWait{3000};
        std::chrono::milliseconds settle{100};
        std::chrono::milliseconds releaseWait{2000};
    };

    // Opens the user's input-source and key-binding settings. Null, with the reason in error,
    // when GNOME's settings schemas are not installed.
    static std::unique_ptr<GnomeInputSources> open(InputSourceDesktop& desktop, std::string& error);
    static std::unique_ptr<GnomeInputSources> open(InputSourceDesktop& desktop, std::string& error,
                                                   Timing timing);
    ~GnomeInputSources();
    GnomeInputSources(const GnomeInputSources&) = delete;
    GnomeInputSources& operator=(const GnomeInputSources&) = delete;

    // The user's input sources in their order.
    std::vector<InputSource> sources() const;
    // Adds the XKB layout to the end of the user's input sources when no source has it (a user
    // who has none yet first gets the layout the keyboard types with now, so that it stays),
    // then waits until the desktop's keymap holds it. True when it is there afterwards.
    bool addSource(const std::string& layout);
    // The index in sources() of the XKB source the keyboard types with now; nullopt when none.
    std::optional<size_t> currentSource() const;
    // The desktop's own "next input source": one use of the switch-input-source binding,
    // which goes to the source used before the current one. True when the layout changed.
    bool switchToNext();
    // Makes the XKB layout's source the active one, adding it first when the user has none for
    // it. True when the keyboard types with that layout afterwards.
    bool switchTo(const std::string& layout);

private:
    struct Settings;
    enum class Direction { Forward, Backward };
    GnomeInputSources(InputSourceDesktop& desktop, std::unique_ptr<Settings> settings,
                      Timing timing);
    // Sends the binding of that direction once and waits until the active layout is no longer
    // before and the shell has let the keyboard go again. False when no binding could be sent
    // or the layout did not change.
    bool tapBinding(Direction direction, const std::string& before);
    bool sendChord(const KeyChord& chord);
    // Waits, at most releaseWait, until no other program holds the keyboard (logged when one
    // still does).
    void waitForRelease();

    InputSourceDesktop& m_desktop;
    std::unique_ptr<Settings> m_settings;
    Timing m_timing;
};

}  // namespace dwell
