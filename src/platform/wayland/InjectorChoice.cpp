#include "InjectorChoice.h"

namespace dwell {

std::vector<InjectionMethod> methodsToTry(const InjectionOffers& offers)
{
    std::vector<InjectionMethod> methods;
    if (offers.virtualKeyboard)
        methods.push_back(InjectionMethod::VirtualKeyboard);
    if (offers.fakeInput)
        methods.push_back(InjectionMethod::FakeInput);
    if (offers.mutterRemoteDesktop)
        methods.push_back(InjectionMethod::MutterRemoteDesktop);
    return methods;
}

WindowPolicy windowPolicyFor(InjectionMethod method)
{
    WindowPolicy policy;
    // wlroots compositors focus a managed XWayland window when it maps and when it is
    // clicked; KWin and Mutter keep the focus where it was for a window that refuses it.
    policy.bypassWindowManager = method == InjectionMethod::VirtualKeyboard;
    return policy;
}

std::string noInjectionMethodError()
{
    return "This Wayland desktop offers no way to send keys to other programs: neither the "
           "virtual keyboard of wlroots compositors such as sway, nor KWin's fake input (for "
           "an installed program), nor GNOME's remote desktop (org.gnome.Mutter.RemoteDesktop "
           "on the session bus). Start an X11 session to use Dwellpad";
}

}  // namespace dwell
