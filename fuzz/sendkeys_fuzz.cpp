// Feeds arbitrary bytes to SendKeys and checks that, however the text ends (finished,
// stopped by a missing "}", or thrown out by a bad repeat count), no key is left down:
// Shift, Ctrl and Alt above all, since a held modifier changes every key the user types
// afterwards, on any keyboard.
//
// The first byte picks the situation (bit 0: Thai layout active; bit 1: Num Lock on); the
// rest is the key-sequence text.

#include "keys/keysend.h"
#include "platform/RecordingPlatform.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

using namespace dwell;

// Records the modifier events and keeps only the up/down state of every other key:
// a repeat count can ask for 65535 presses, and a few of those would fill the memory if
// every event were kept as text.
class FuzzPlatform : public RecordingPlatform {
public:
    void keybd_event(uint8_t vk, uint8_t scan, uint32_t flags) override
    {
        down[vk] = !(flags & KEYEVENTF_KEYUP);
        if (vk == vk::Shift || vk == vk::Control || vk == vk::Menu)
            RecordingPlatform::keybd_event(vk, scan, flags);
    }
    std::array<bool, 256> down{};
};

class NoMessages : public MessageSink {
public:
    bool stoppedEarly = false;

protected:
    bool present(Box, const std::string&, const std::string& text) override
    {
        stoppedEarly |= text == "No Close";
        return false;
    }
};

[[noreturn]] void fail(const char* what, std::string_view keys)
{
    std::fprintf(stderr, "sendkeys_fuzz: %s after \"%.*s\"\n", what, static_cast<int>(keys.size()),
                 keys.data());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FuzzPlatform platform;
    platform.layouts = {kLayoutUsEnglish, kLayoutThai};
    platform.activeLayout = data[0] & 1;
    platform.numLock = data[0] & 2;
    NoMessages messages;
    KeySender sender(platform, messages);
    const std::string_view keys(reinterpret_cast<const char*>(data + 1), size - 1);

    bool result = false;
    bool threw = false;
    try {
        result = sender.SendKeys(keys, true);
    } catch (const AppError&) {
        threw = true;
    }

    // Each modifier's last recorded event must be a key-up.
    for (const char* modifier : {"keybd_event(0x10,", "keybd_event(0x11,", "keybd_event(0x12,"}) {
        bool held = false;
        for (const std::string& event : platform.keyEvents())
            if (event.starts_with(modifier))
                held = !event.ends_with(",2)");
        if (held)
            fail("a modifier is left down", keys);
    }
    for (int key = 0; key < 256; ++key)
        if (platform.down[key])
            fail("a key is left down", keys);
    if (!platform.heldKeys().empty())
        fail("the recorder sees a key held", keys);
    // False only for an empty text or a "{" without its "}".
    if (!threw && !result && !messages.stoppedEarly && !keys.empty() && keys.front() != '\0')
        fail("false without a reason", keys);
    return 0;
}
