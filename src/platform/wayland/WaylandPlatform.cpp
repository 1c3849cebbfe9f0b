// Which injector a desktop gets, the platform's lifetime, and the release of whatever it
// still holds pressed.

#include "WaylandPlatform.h"

#include "FakeInputInjector.h"
#include "InjectorChoice.h"
#include "MutterInjector.h"
#include "VirtualKeyboardInjector.h"
#include "WaylandPlatformImpl.h"

#include "base/Log.h"
#include "platform/linux/HeldInputGuard.h"

#include "fake-input-client-protocol.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"

#include <wayland-client.h>

namespace dwell {
namespace {

std::unique_ptr<Injector> makeInjector(InjectionMethod method, WaylandConnection& connection,
                                       KeymapModel& keyboard, const std::string& displayName,
                                       std::string& error)
{
    switch (method) {
    case InjectionMethod::VirtualKeyboard:
        return makeVirtualKeyboardInjector(connection, keyboard, error);
    case InjectionMethod::FakeInput:
        return makeFakeInputInjector(connection, displayName, HeldInputGuard::findProgram(), error);
    case InjectionMethod::MutterRemoteDesktop:
        return makeMutterInjector(keyboard, error);
    }
    return nullptr;
}

}  // namespace

PlatformStart createWaylandPlatform(const std::string& displayName)
{
    PlatformStart started;
    std::unique_ptr<WaylandConnection> connection =
        WaylandConnection::connect(displayName, started.error);
    if (!connection)
        return started;
    if (!connection->seat()) {
        started.error = "The Wayland compositor offers no seat: there is no keyboard to type with";
        log::warning(log::Category::Platform, "no wl_seat among the compositor's globals");
        return started;
    }
    InjectionOffers offers;
    offers.virtualKeyboard = connection->offers(zwp_virtual_keyboard_manager_v1_interface.name);
    offers.fakeInput = connection->offers(org_kde_kwin_fake_input_interface.name);
    // Only asked where no protocol is offered: it costs a round trip on the session bus.
    offers.mutterRemoteDesktop =
        !offers.virtualKeyboard && !offers.fakeInput && mutterRemoteDesktopOffered();
    auto keyboard = std::make_unique<KeymapModel>();
    std::string why = noInjectionMethodError();
    for (InjectionMethod method : methodsToTry(offers)) {
        std::string error;
        std::unique_ptr<Injector> injector =
            makeInjector(method, *connection, *keyboard, displayName, error);
        if (!injector) {
            log::warning(log::Category::Platform, error);
            why = error;
            continue;
        }
        log::debug(log::Category::Platform, "keys go through " + std::string(injector->method()));
        started.windows = windowPolicyFor(method);
        started.platform = std::make_unique<WaylandPlatform>(
            std::move(connection), std::move(keyboard), std::move(injector));
        return started;
    }
    started.error = why;
    return started;
}

WaylandPlatform::WaylandPlatform(std::unique_ptr<WaylandConnection> connection,
                                 std::unique_ptr<KeymapModel> keyboard,
                                 std::unique_ptr<Injector> injector)
    : m_connection(std::move(connection)),
      m_keyboard(std::move(keyboard)),
      m_injector(std::move(injector)),
      m_windows(ToplevelList::start(*m_connection))
{
}

void WaylandPlatform::ReleaseAllHeld()
{
    for (const unsigned evdev : std::set<unsigned>(m_keyboard->keysDown()))
        sendKey(evdev, false);
    for (const unsigned button : std::set<unsigned>(m_buttonsHeld))
        m_injector->button(button, false);
    m_buttonsHeld.clear();
    m_injector->sync();
}

WaylandPlatform::~WaylandPlatform()
{
    ReleaseAllHeld();
    // The window list's reader uses the connection: it ends first.
    m_windows.reset();
    m_injector.reset();
}

void WaylandPlatform::SendMessage(WindowId window, uint32_t msg, uintptr_t wParam, intptr_t)
{
    if (!m_windows || window == 0 || msg != WM_SYSCOMMAND)
        return;
    if (m_windows->command(window, wParam))
        m_connection->sync();
    else
        log::debug(log::Category::Platform,
                   "SendMessage: window " + std::to_string(window) + " is not listed");
}

}  // namespace dwell
