#pragma once
// A private X desktop and an X11Platform connected to it, for one test.

#include "linux/ScopedEnv.h"
#include "platform/x11/X11Platform.h"
#include "support/XSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace dwell::test {

struct Desktop {
    XSession session;
    std::unique_ptr<Platform> platform;

    explicit Desktop(const std::string& layouts = "us") : session(layouts)
    {
        std::string error;
        platform = createX11Platform(session.display(), error);
        if (!platform)
            throw std::runtime_error(error);
    }

    std::string path(const std::string& name) const { return session.tempDir() + "/" + name; }

    // A key pressed and released, as the keyboards send a character.
    void tap(uint8_t vkCode)
    {
        const auto scan = static_cast<uint8_t>(platform->MapVirtualKey(vkCode, MAPVK_VK_TO_VSC));
        platform->keybd_event(vkCode, scan, 0);
        platform->keybd_event(vkCode, scan, KEYEVENTF_KEYUP);
    }

    // Waits until the file holds exactly want; returns what it holds then.
    std::string waitForFile(const std::string& file, const std::string& want)
    {
        waitFor([&] { return readFile(file) == want; });
        return readFile(file);
    }
};

}  // namespace dwell::test
