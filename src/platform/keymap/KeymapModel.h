#pragma once
// A keyboard as the Wayland platform keeps it, apart from any connection: an XKB keymap
// compiled from layout names (one group per layout; US English and Thai to begin with), the
// active group, the modifiers and locks that our own key presses set, the keys we hold, and
// the answers the logic asks of a keyboard (VkKeyScan, GetKeyState). With the wlroots virtual
// keyboard this is the keyboard itself: its keymap is uploaded and its state sent. With the
// other methods it stands in for the desktop's keyboard, which a program that never has the
// focus cannot read.
// No xkbcommon header here: its objects are held through their own incomplete types.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace dwell {

class KeymapModel {
public:
    // At most four groups exist in an XKB keymap.
    static constexpr size_t kMaxGroups = 4;

    KeymapModel();
    ~KeymapModel();
    KeymapModel(const KeymapModel&) = delete;
    KeymapModel& operator=(const KeymapModel&) = delete;

    // Compiles the keymap of these layouts ("us", "th", or "us+dvorak" with a variant), one
    // group each, keeping the locks; the group goes back to 0 when the new keymap lacks it.
    // False, with the reason in error and the keymap as it was, when it does not compile.
    bool setLayouts(const std::vector<std::string>& layouts, std::string& error);
    // Adds a layout as a new group (the last one when four are in use) and returns its
    // group; -1, with the reason in error, when the keymap does not compile.
    int addLayout(const std::string& layout, std::string& error);
    const std::vector<std::string>& layouts() const { return m_layouts; }
    // The group of a layout (its variant not looked at); -1 when the keymap lacks it.
    int groupOf(std::string_view layout) const;
    unsigned group() const { return m_group; }
    void setGroup(unsigned group);
    // The Windows identifier of the active group's layout.
    std::string layoutId() const;

    // A key (evdev code) went down or up: the modifiers and locks follow as XKB says, the
    // group stays (only setGroup chooses it). True when the state sent with the keys
    // (serialized modifiers) changed.
    bool press(unsigned evdev, bool down);
    bool isDown(unsigned evdev) const { return m_keysDown.contains(evdev); }
    const std::set<unsigned>& keysDown() const { return m_keysDown; }

    enum class Lock { Caps, Num, Scroll };
    bool locked(Lock lock) const;

    // The logic's questions, answered from this keyboard.
    uint16_t VkKeyScan(char32_t ch) const;
    uint16_t GetKeyState(uint8_t vk) const;

    // The state as the virtual keyboard's modifiers request carries it.
    struct Masks {
        uint32_t depressed = 0, latched = 0, locked = 0, group = 0;
        bool operator==(const Masks&) const = default;
    };
    Masks masks() const;
    // The keymap as XKB text (the virtual keyboard uploads it).
    std::string keymapText() const;
    xkb_keymap* keymap() const { return m_keymap; }

private:
    uint32_t modMask(const char* name) const;
    void applyGroup();

    xkb_context* m_context = nullptr;
    xkb_keymap* m_keymap = nullptr;
    xkb_state* m_state = nullptr;
    std::vector<std::string> m_layouts;
    unsigned m_group = 0;
    bool m_scrollLock = false;
    std::set<unsigned> m_keysDown;
};

}  // namespace dwell
