// wayland-input-client: sends keys and clicks through the Wayland Platform, for the tests on
// compositors that offer injection only to an installed program named in a desktop entry
// (KWin's fake input). The test copies it there and runs it as the compositor's user.
//
//   wayland-input-client type TEXT    types TEXT (Shift where a character needs it), ends
//   wayland-input-client click        presses and releases the left button, ends
//   wayland-input-client hold-shift   presses Shift, says "held" on standard output and waits
//                                     to be killed, as a program that crashes with it held
//   wayland-input-client stay         says "held" and waits to be killed, holding nothing: a
//                                     headless compositor's seat has a pointer only while a
//                                     device that can point is there
//
// Exit status 3, with the reason on standard error, when the platform cannot start.

#include "platform/Platform.h"
#include "platform/wayland/WaylandPlatform.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// Only what the tests type: printable ASCII.
void type(dwell::Platform& platform, std::string_view text)
{
    for (const char c : text) {
        const uint16_t key = platform.VkKeyScan(static_cast<unsigned char>(c));
        if (key == 0xFFFF)
            continue;
        const uint8_t vkCode = key & 0xFF;
        const bool shifted = (key >> 8) & 1;
        if (shifted)
            platform.keybd_event(dwell::vk::Shift, 0, 0);
        platform.keybd_event(vkCode, 0, 0);
        platform.keybd_event(vkCode, 0, dwell::KEYEVENTF_KEYUP);
        if (shifted)
            platform.keybd_event(dwell::vk::Shift, 0, dwell::KEYEVENTF_KEYUP);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string_view mode = argc > 1 ? argv[1] : "";
    dwell::PlatformStart started = dwell::createWaylandPlatform();
    if (!started.platform) {
        std::fprintf(stderr, "wayland-input-client: %s\n", started.error.c_str());
        return 3;
    }
    dwell::Platform& platform = *started.platform;
    if (mode == "type" && argc > 2) {
        type(platform, argv[2]);
    } else if (mode == "click") {
        platform.mouse_event(dwell::MOUSEEVENTF_LEFTDOWN | dwell::MOUSEEVENTF_LEFTUP);
    } else if (mode == "hold-shift" || mode == "stay") {
        if (mode == "hold-shift")
            platform.keybd_event(dwell::vk::Shift, 0, 0);
        std::puts("held");
        std::fflush(stdout);
        for (;;)
            ::pause();
    } else {
        std::fprintf(stderr, "usage: wayland-input-client type TEXT | click | hold-shift | stay\n");
        return 2;
    }
    return 0;
}
