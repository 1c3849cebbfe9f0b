#pragma once
// Which way of sending keys a Wayland desktop gets, first available wins, and how its panels
// are shown. Pure: the tests ask it for every combination without a compositor.

#include "platform/WindowPolicy.h"

#include <string>
#include <vector>

namespace dwell {

enum class InjectionMethod {
    VirtualKeyboard,      // zwp_virtual_keyboard_v1 (+ zwlr_virtual_pointer_v1): sway and kin
    FakeInput,            // org_kde_kwin_fake_input: KWin, for an installed program
    MutterRemoteDesktop,  // org.gnome.Mutter.RemoteDesktop on the session bus: GNOME
};

struct InjectionOffers {
    bool virtualKeyboard = false;  // the compositor's globals
    bool fakeInput = false;
    bool mutterRemoteDesktop = false;  // the name has an owner on the session bus
};

// The methods to try, in order.
std::vector<InjectionMethod> methodsToTry(const InjectionOffers& offers);
// The window policy of a desktop that takes keys this way.
WindowPolicy windowPolicyFor(InjectionMethod method);
// What the user reads when no method is offered.
std::string noInjectionMethodError();

}  // namespace dwell
