#include "keys/DirectKeys.h"

#include <cctype>
#include <string>

namespace dwell {
namespace {

uint8_t modifierKey(Modifier modifier)
{
    switch (modifier) {
    case Modifier::Shift:
        return vk::Shift;
    case Modifier::Ctrl:
        return vk::Control;
    case Modifier::Alt:
        return vk::Menu;
    }
    return vk::Shift;
}

}  // namespace

void PressScanCode(Platform& platform, int scan)
{
    const auto code = static_cast<uint8_t>(scan);
    const auto key = static_cast<uint8_t>(platform.MapVirtualKey(code, MAPVK_VSC_TO_VK));
    platform.keybd_event(key, code, 0);
    platform.keybd_event(key, code, KEYEVENTF_KEYUP);
}

void PressNumpadDigit(Platform& platform, int digit)
{
    const auto key = static_cast<uint8_t>(vk::Numpad0 + digit);
    platform.keybd_event(key, 0, 0);
    platform.keybd_event(key, 0, KEYEVENTF_KEYUP);
}

void PressStartMenu(Platform& platform)
{
    const auto scan = static_cast<uint8_t>(platform.MapVirtualKey(kStartMenuKey, MAPVK_VK_TO_VSC));
    platform.keybd_event(kStartMenuKey, scan, KEYEVENTF_EXTENDEDKEY);
    platform.keybd_event(kStartMenuKey, scan, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP);
}

void ToggleStickyModifier(Platform& platform, Modifier modifier, bool& latch,
                          const std::vector<ColorTarget*>& buttons)
{
    // The scan byte carries the virtual key, not the key's scan code.
    const uint8_t key = modifierKey(modifier);
    platform.keybd_event(key, key, latch ? KEYEVENTF_KEYUP : 0);
    for (ColorTarget* button : buttons)
        if (button)
            button->setColor(latch ? color::clLime : color::clRed);
    latch = !latch;
}

void ToggleCapsLock(KeySender& sender, bool& capsLatched, ColorTarget& button)
{
    button.setColor(capsLatched ? color::clLime : color::clRed);
    sender.SendKeys(namedkey::CapsLock, true);
    capsLatched = !capsLatched;
}

void SwitchKeyboardLayout(Platform& platform, char letter)
{
    const std::string layout = platform.GetKeyboardLayoutName();
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    // The next installed layout, not a particular one: with US English and Thai the two
    // alternate.
    if ((upper == 'E' && layout == kLayoutThai) || (upper == 'T' && layout == kLayoutUsEnglish)) {
        platform.ActivateKeyboardLayout(HKL_NEXT, KLF_REORDER);
        // A desktop set up with US English alone has no next layout: Thai is added for it.
        if (upper == 'T' && platform.GetKeyboardLayoutName() == layout)
            platform.LoadKeyboardLayout(kLayoutThai, KLF_ACTIVATE);
    }
}

void SelectKeyboardLayout(Platform& platform, std::string_view name)
{
    if (name == "Th")
        platform.LoadKeyboardLayout(kLayoutThai, KLF_ACTIVATE);
    else if (name == "En")
        platform.LoadKeyboardLayout(kLayoutUsEnglish, KLF_ACTIVATE);
}

}  // namespace dwell
