#pragma once
// One way of sending keys and pointer buttons to a Wayland desktop. Each method is a class of
// its own that owns its protocol or bus objects: the wlroots virtual keyboard and pointer
// (VirtualKeyboardInjector.h), KWin's fake input (FakeInputInjector.h) and Mutter's remote
// desktop (MutterInjector.h). The Wayland platform holds one and asks it, never which it is.
//
// Keys are evdev codes; the platform's keyboard model (KeymapModel) has applied each press
// before the injector sends it, so that an injector whose desktop reads our state (the
// virtual keyboard) can send it.

#include <functional>
#include <string>
#include <string_view>

namespace dwell {

class KeymapModel;

class Injector {
public:
    virtual ~Injector() = default;

    // How keys reach the desktop, for the log: "the wlroots virtual keyboard".
    virtual std::string_view method() const = 0;
    // Whether the model's lock state (Caps, Num, Scroll) is the desktop's: where the keymap
    // and its state are ours. Elsewhere the keys go through the desktop's own state, which a
    // program that never has the focus cannot read.
    virtual bool knowsLocks() const = 0;

    virtual void key(unsigned evdev, bool down) = 0;
    // A pointer button (BTN_LEFT, ...) at wherever the pointer is.
    virtual void button(unsigned evdevButton, bool down) = 0;
    // The model's modifiers, locks or group changed.
    virtual void stateChanged(const KeymapModel& model) = 0;

    // Brings the model's layouts and group up to date with the desktop's, where the desktop
    // owns them.
    virtual void refreshLayouts(KeymapModel& model) = 0;
    // Makes group the active one, the desktop's as well. False when it cannot.
    virtual bool activateGroup(KeymapModel& model, unsigned group) = 0;
    // Adds an XKB layout as a new group; its group, or -1 when this desktop's layouts cannot
    // be extended from here.
    virtual int addLayout(KeymapModel& model, const std::string& layout) = 0;

    // Waits until the desktop has everything sent so far. False once the way is broken.
    virtual bool sync() = 0;

    // Where keys and buttons would stay held after a crash, a watcher releases them; handler
    // hears once, with a sentence for the user, when that protection is gone for good (as
    // Platform::onHeldInputUnguarded). Desktops that release a gone client's keys themselves
    // need no watcher and never call it.
    using UnguardedHandler = std::function<void(const std::string& text)>;
    virtual void onHeldInputUnguarded(UnguardedHandler handler) { (void)handler; }
};

}  // namespace dwell
