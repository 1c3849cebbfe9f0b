#include "keys/keysend.h"

#include "base/Ascii.h"
#include "base/Utf8.h"
#include "platform/UsKeyboard.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <exception>
#include <vector>

namespace dwell {
namespace {

constexpr const char* kCaption = "SendKeys";
constexpr size_t kMaxGroupName = 20;  // code points kept of a name in braces
constexpr int kTitleChars = 79;       // what is read of a window title for the prefix walk

// Stands for a byte that is no part of valid UTF-8: no layout types it.
constexpr char32_t kInvalidChar = 0xFFFFFFFF;
constexpr uint16_t kNoKey = 0xFFFF;

// Shift state bits of a VkKeyScan answer (high byte).
constexpr unsigned kShiftBit = 1, kCtrlBit = 2, kAltBit = 4;

// "{" and "}" as the US keyboard types them: Shift with the bracket keys.
constexpr uint16_t kOpenBraceKey = 0x1DB;
constexpr uint16_t kCloseBraceKey = 0x1DD;

struct KeyName {
    std::string_view name;
    uint8_t vk;
};

// Sorted in ascending byte order of the names: found by halving.
// clang-format off
constexpr std::array<KeyName, 41> kKeyNames{{
    {"BACKSPACE",  0x08}, {"BKSP",       0x08}, {"BREAK",      0x03}, {"BS",         0x08},
    {"CAPSLOCK",   0x14}, {"CLEAR",      0x0C}, {"DEL",        0x2E}, {"DELETE",     0x2E},
    {"DOWN",       0x28}, {"END",        0x23}, {"ENTER",      0x0D}, {"ESC",        0x1B},
    {"ESCAPE",     0x1B}, {"F1",         0x70}, {"F10",        0x79}, {"F11",        0x7A},
    {"F12",        0x7B}, {"F13",        0x7C}, {"F14",        0x7D}, {"F15",        0x7E},
    {"F16",        0x7F}, {"F2",         0x71}, {"F3",         0x72}, {"F4",         0x73},
    {"F5",         0x74}, {"F6",         0x75}, {"F7",         0x76}, {"F8",         0x77},
    {"F9",         0x78}, {"HELP",       0x2F}, {"HOME",       0x24}, {"INS",        0x2D},
    {"LEFT",       0x25}, {"NUMLOCK",    0x90}, {"PGDN",       0x22}, {"PGUP",       0x21},
    {"PRTSC",      0x2A}, {"RIGHT",      0x27}, {"SCROLLLOCK", 0x91}, {"TAB",        0x09},
    {"UP",         0x26},
}};
// clang-format on

constexpr bool namesAreSorted()
{
    for (size_t i = 1; i < kKeyNames.size(); ++i)
        if (!(kKeyNames[i - 1].name < kKeyNames[i].name))
            return false;
    return true;
}
static_assert(namesAreSorted(), "the key-name table is searched by halving");

// The only keys sent with the extended-key flag: the navigation block.
constexpr bool isExtended(uint8_t vk)
{
    return (vk >= vk::Prior && vk <= vk::Down) || vk == vk::Insert || vk == vk::Delete;
}

// The virtual key of a name in braces, or 0 when the table has no such name.
uint8_t lookUpKeyName(std::string_view name)
{
    const auto it =
        std::lower_bound(kKeyNames.begin(), kKeyNames.end(), name,
                         [](const KeyName& row, std::string_view n) { return row.name < n; });
    return it != kKeyNames.end() && it->name == name ? it->vk : 0;
}

// The text as code points, up to its first NUL (the strings are zero-terminated text).
// A byte that does not start or continue a valid sequence becomes one kInvalidChar.
std::vector<char32_t> decodeUtf8(std::string_view text)
{
    std::vector<char32_t> out;
    out.reserve(text.size());
    text = text.substr(0, text.find('\0'));
    while (!text.empty()) {
        char32_t cp = 0;
        const size_t len = utf8::decodeOne(text, cp);
        out.push_back(len ? cp : kInvalidChar);
        text.remove_prefix(len ? len : 1);
    }
    return out;
}

std::string toUtf8(const std::vector<char32_t>& text, size_t from, size_t to)
{
    std::string out;
    for (size_t i = from; i < to; ++i)
        utf8::append(out, text[i]);
    return out;
}

// A repeat count: a decimal integer with an optional sign, as a 32-bit value, kept modulo
// 65536 (so "-1" presses 65535 times). Anything else is refused with the conversion error.
uint16_t parseCount(const std::string& text)
{
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    int64_t value = 0;
    bool ok = !digits.empty();
    for (char c : digits) {
        if (c < '0' || c > '9') {
            ok = false;
            break;
        }
        value = value * 10 + (c - '0');
        if (value > int64_t(INT_MAX) + 1) {
            ok = false;
            break;
        }
    }
    if (negative)
        value = -value;
    if (!ok || value > INT_MAX || value < INT_MIN)
        throw AppError("'" + text + "' is not a valid integer value");
    return static_cast<uint16_t>(static_cast<uint32_t>(value));
}

// The state of one SendKeys call.
class Sequence {
public:
    Sequence(Platform& platform, MessageSink& messages) : m_platform(platform), m_messages(messages)
    {
    }

    bool run(const std::vector<char32_t>& text);

private:
    enum class Up { No, Yes };

    void pressKey(uint8_t key, uint16_t count, Up up);
    void releaseModifier(uint8_t key);
    void sendWithShiftState(uint16_t key, uint16_t count);
    void pressPrefix(uint8_t key, bool& mark);
    void releasePrefixes();
    // Every modifier a prefix has pressed and not yet released comes up, group or not:
    // the call is about to end and nothing else would release them.
    void releasePrefixesAtExit();
    uint16_t keyForChar(char32_t c);
    // Shows a complaint in a box, with no modifier held while it is open.
    void complain(const char* text);
    // Handles the "{" at text[at]; returns the position after what it consumed, or npos
    // when the closing brace is missing.
    size_t brace(const std::vector<char32_t>& text, size_t at);

    Platform& m_platform;
    MessageSink& m_messages;
    bool m_shift = false, m_ctrl = false, m_alt = false;
    bool m_groupOpen = false;
};

bool Sequence::run(const std::vector<char32_t>& text)
{
    if (text.empty())
        return false;
    size_t i = 0;
    try {
        while (i < text.size()) {
            const char32_t c = text[i];
            switch (c) {
            // clang-format off
            case '+': pressPrefix(vk::Shift, m_shift); ++i; break;
            case '^': pressPrefix(vk::Control, m_ctrl); ++i; break;
            case '%': pressPrefix(vk::Menu, m_alt); ++i; break;
            case '(': m_groupOpen = true; ++i; break;
            // clang-format on
            case ')':
                m_groupOpen = false;
                releasePrefixes();
                ++i;
                break;
            case '~':
                pressKey(vk::Return, 1, Up::Yes);
                releasePrefixes();
                ++i;
                break;
            case '{': {
                const size_t next = brace(text, i);
                if (next == std::string::npos) {
                    m_messages.showMessage(kCaption, "No Close");
                    releasePrefixesAtExit();
                    return false;
                }
                i = next;
                break;
            }
            default: {
                const uint16_t key = keyForChar(c);
                if (key == kNoKey) {
                    complain("Invalid KeyName");
                } else {
                    sendWithShiftState(key, 1);
                    releasePrefixes();
                }
                ++i;
                break;
            }
            }
        }
    } catch (...) {
        releasePrefixesAtExit();
        throw;
    }
    releasePrefixesAtExit();
    return true;
}

size_t Sequence::brace(const std::vector<char32_t>& text, size_t at)
{
    if (at + 1 < text.size() && text[at + 1] == '{') {
        // "{{}": the third character is taken as the closing brace without a look.
        sendWithShiftState(kOpenBraceKey, 1);
        releasePrefixes();
        return at + 3;
    }
    size_t close = at + 1;
    std::vector<char32_t> name;
    while (close < text.size() && text[close] != '}') {
        if (name.size() < kMaxGroupName)
            name.push_back(ascii::toUpper(text[close]));
        ++close;
    }
    if (close >= text.size())
        return std::string::npos;

    if (close + 1 < text.size() && text[close + 1] == '}') {
        // A second "}" turns the whole group into "}", whatever its name was.
        sendWithShiftState(kCloseBraceKey, 1);
        releasePrefixes();
        return close + 2;
    }

    uint16_t count = 1;
    const auto space = std::find(name.begin(), name.end(), char32_t(' '));
    if (space != name.end()) {
        const auto spaceAt = static_cast<size_t>(space - name.begin());
        count = parseCount(toUtf8(name, spaceAt + 1, name.size()));
        name.resize(spaceAt);
    }

    if (name.size() == 1) {
        // A character the layout cannot type is dropped without a word.
        const uint16_t key = keyForChar(name.front());
        if (key != kNoKey) {
            sendWithShiftState(key, count);
            releasePrefixes();
        }
    } else {
        const uint8_t key = lookUpKeyName(toUtf8(name, 0, name.size()));
        if (key == 0) {
            complain("Invalid Key Name");
        } else {
            sendWithShiftState(key, count);
            releasePrefixes();
        }
    }
    return close + 1;
}

uint16_t Sequence::keyForChar(char32_t c)
{
    if (c == kInvalidChar)
        return kNoKey;
    const uint16_t key = m_platform.VkKeyScan(c);
    // A shortcut (Ctrl+C, Alt+F) is matched by applications against the key's US character,
    // whatever layout is active: a character the layout lacks, sent with Ctrl or Alt, goes
    // out on its US key.
    if (key == kNoKey && (m_ctrl || m_alt))
        return usVkKeyScan(c);
    return key;
}

void Sequence::complain(const char* text)
{
    // The box waits for the user: meanwhile no modifier of ours may stay down for the rest
    // of the desktop. The ones still wanted go down again after it.
    const bool shift = m_shift, ctrl = m_ctrl, alt = m_alt;
    releasePrefixesAtExit();
    m_messages.showMessage(kCaption, text);
    if (shift)
        pressPrefix(vk::Shift, m_shift);
    if (ctrl)
        pressPrefix(vk::Control, m_ctrl);
    if (alt)
        pressPrefix(vk::Menu, m_alt);
}

void Sequence::pressKey(uint8_t key, uint16_t count, Up up)
{
    if (key == vk::NumLock) {
        // Num Lock is set, not pressed: no key event goes out and the count does not
        // matter, but the new state is the system's, seen by every application.
        const bool on = m_platform.GetKeyState(vk::NumLock) & 1;
        m_platform.SetKeyToggled(vk::NumLock, !on);
        return;
    }
    const auto scan = static_cast<uint8_t>(m_platform.MapVirtualKey(key, MAPVK_VK_TO_VSC));
    const uint32_t extended = isExtended(key) ? KEYEVENTF_EXTENDEDKEY : 0;
    for (uint16_t n = 0; n < count; ++n) {
        m_platform.keybd_event(key, scan, extended);
        if (up == Up::Yes)
            m_platform.keybd_event(key, scan, extended | KEYEVENTF_KEYUP);
    }
}

void Sequence::releaseModifier(uint8_t key)
{
    const auto scan = static_cast<uint8_t>(m_platform.MapVirtualKey(key, MAPVK_VK_TO_VSC));
    m_platform.keybd_event(key, scan, KEYEVENTF_KEYUP);
}

void Sequence::sendWithShiftState(uint16_t key, uint16_t count)
{
    const unsigned state = key >> 8;
    if (state & kShiftBit)
        pressKey(vk::Shift, 1, Up::No);
    if (state & kCtrlBit)
        pressKey(vk::Control, 1, Up::No);
    if (state & kAltBit)
        pressKey(vk::Menu, 1, Up::No);
    pressKey(static_cast<uint8_t>(key & 0xFF), count, Up::Yes);
    if (state & kShiftBit)
        releaseModifier(vk::Shift);
    if (state & kCtrlBit)
        releaseModifier(vk::Control);
    if (state & kAltBit)
        releaseModifier(vk::Menu);
}

void Sequence::pressPrefix(uint8_t key, bool& mark)
{
    pressKey(key, 1, Up::No);
    mark = true;
}

void Sequence::releasePrefixes()
{
    if (m_groupOpen)
        return;
    releasePrefixesAtExit();
}

void Sequence::releasePrefixesAtExit()
{
    if (m_shift)
        releaseModifier(vk::Shift);
    if (m_ctrl)
        releaseModifier(vk::Control);
    if (m_alt)
        releaseModifier(vk::Menu);
    m_shift = m_ctrl = m_alt = false;
}

}  // namespace

KeySender::KeySender(Platform& platform, MessageSink& messages)
    : m_platform(platform), m_messages(messages)
{
}

bool KeySender::SendKeys(std::string_view keys, bool wait)
{
    (void)wait;  // see the header: nothing of ours can be waiting for these events
    Sequence sequence(m_platform, m_messages);
    return sequence.run(decodeUtf8(keys));
}

bool KeySender::ActivateWindowByTitle(const std::string& title)
{
    // An empty prefix matches every window: it would activate whichever came first.
    if (title.empty())
        return false;
    try {
        WindowId window = m_platform.FindWindow(title);
        if (window == 0) {
            for (WindowId candidate : m_platform.EnumWindows()) {
                const std::string text = m_platform.GetWindowText(candidate, kTitleChars);
                if (text.size() >= title.size()
                    && ascii::equalsIgnoringCase(std::string_view(text).substr(0, title.size()),
                                                 title)) {
                    window = candidate;
                    break;
                }
            }
        }
        if (window == 0)
            return false;
        const auto handle = static_cast<intptr_t>(window);
        m_platform.SendMessage(window, WM_SYSCOMMAND, SC_HOTKEY, handle);
        m_platform.SendMessage(window, WM_SYSCOMMAND, SC_RESTORE, handle);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void KeySender::ReturnFocusToTarget(const std::string& targetTitle)
{
    if (targetTitle.empty())
        return;
    ActivateWindowByTitle(targetTitle);
}

std::string literalKeys(std::string_view text, bool capsLock)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '+':
        case '^':
        case '%':
        case '~':
        case '(':
        case ')':
        case '[':
        case ']':
            out += '{';
            out += c;
            out += '}';
            break;
        case '{':
            out += "{{}";
            break;
        case '}':
            out += "{}}";
            break;
        default:
            if (capsLock && c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            else if (capsLock && c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            out += c;
        }
    }
    return out;
}

}  // namespace dwell
