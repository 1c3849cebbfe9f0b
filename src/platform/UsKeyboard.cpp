#include "UsKeyboard.h"

#include "platform/Platform.h"

#include <array>

namespace dwell {
namespace {

// clang-format off
constexpr std::array kKeys = {
    //   vk    scan  evdev
    UsKey{0x1B, 0x01,   1},  // Esc
    UsKey{0x31, 0x02,   2}, UsKey{0x32, 0x03,   3}, UsKey{0x33, 0x04,   4},  // 1 2 3
    UsKey{0x34, 0x05,   5}, UsKey{0x35, 0x06,   6}, UsKey{0x36, 0x07,   7},  // 4 5 6
    UsKey{0x37, 0x08,   8}, UsKey{0x38, 0x09,   9}, UsKey{0x39, 0x0A,  10},  // 7 8 9
    UsKey{0x30, 0x0B,  11},  // 0
    UsKey{0xBD, 0x0C,  12},  // - (VK_OEM_MINUS)
    UsKey{0xBB, 0x0D,  13},  // = (VK_OEM_PLUS)
    UsKey{0x08, 0x0E,  14},  // Backspace
    UsKey{0x09, 0x0F,  15},  // Tab
    UsKey{'Q',  0x10,  16}, UsKey{'W',  0x11,  17}, UsKey{'E',  0x12,  18},
    UsKey{'R',  0x13,  19}, UsKey{'T',  0x14,  20}, UsKey{'Y',  0x15,  21},
    UsKey{'U',  0x16,  22}, UsKey{'I',  0x17,  23}, UsKey{'O',  0x18,  24},
    UsKey{'P',  0x19,  25},
    UsKey{0xDB, 0x1A,  26},  // [ (VK_OEM_4)
    UsKey{0xDD, 0x1B,  27},  // ] (VK_OEM_6)
    UsKey{0x0D, 0x1C,  28},  // Enter
    UsKey{0x11, 0x1D,  29},  // Ctrl
    UsKey{0xA2, 0x1D,  29},  // left Ctrl
    UsKey{'A',  0x1E,  30}, UsKey{'S',  0x1F,  31}, UsKey{'D',  0x20,  32},
    UsKey{'F',  0x21,  33}, UsKey{'G',  0x22,  34}, UsKey{'H',  0x23,  35},
    UsKey{'J',  0x24,  36}, UsKey{'K',  0x25,  37}, UsKey{'L',  0x26,  38},
    UsKey{0xBA, 0x27,  39},  // ; (VK_OEM_1)
    UsKey{0xDE, 0x28,  40},  // ' (VK_OEM_7)
    UsKey{0xC0, 0x29,  41},  // ` (VK_OEM_3)
    UsKey{0x10, 0x2A,  42},  // Shift
    UsKey{0xA0, 0x2A,  42},  // left Shift
    UsKey{0xDC, 0x2B,  43},  // backslash (VK_OEM_5)
    UsKey{'Z',  0x2C,  44}, UsKey{'X',  0x2D,  45}, UsKey{'C',  0x2E,  46},
    UsKey{'V',  0x2F,  47}, UsKey{'B',  0x30,  48}, UsKey{'N',  0x31,  49},
    UsKey{'M',  0x32,  50},
    UsKey{0xBC, 0x33,  51},  // , (VK_OEM_COMMA)
    UsKey{0xBE, 0x34,  52},  // . (VK_OEM_PERIOD)
    UsKey{0xBF, 0x35,  53},  // / (VK_OEM_2)
    UsKey{0xA1, 0x36,  54},  // right Shift
    UsKey{0x6A, 0x37,  55},  // keypad *
    UsKey{0x12, 0x38,  56},  // Alt
    UsKey{0xA4, 0x38,  56},  // left Alt
    UsKey{0x20, 0x39,  57},  // Space
    UsKey{0x14, 0x3A,  58},  // Caps Lock
    UsKey{0x70, 0x3B,  59}, UsKey{0x71, 0x3C,  60}, UsKey{0x72, 0x3D,  61},  // F1 F2 F3
    UsKey{0x73, 0x3E,  62}, UsKey{0x74, 0x3F,  63}, UsKey{0x75, 0x40,  64},  // F4 F5 F6
    UsKey{0x76, 0x41,  65}, UsKey{0x77, 0x42,  66}, UsKey{0x78, 0x43,  67},  // F7 F8 F9
    UsKey{0x79, 0x44,  68},  // F10
    UsKey{0x90, 0x45,  69},  // Num Lock
    UsKey{0x91, 0x46,  70},  // Scroll Lock
    // The keypad's scan codes map back to the navigation keys, as they do with Num Lock
    // off; the keypad digits have their own virtual keys and the same scan codes.
    UsKey{0x24, 0x47, 102},  // Home
    UsKey{0x26, 0x48, 103},  // Up
    UsKey{0x21, 0x49, 104},  // Page Up
    UsKey{0x6D, 0x4A,  74},  // keypad -
    UsKey{0x25, 0x4B, 105},  // Left
    UsKey{0x0C, 0x4C,  76},  // Clear (keypad 5 without Num Lock)
    UsKey{0x27, 0x4D, 106},  // Right
    UsKey{0x6B, 0x4E,  78},  // keypad +
    UsKey{0x23, 0x4F, 107},  // End
    UsKey{0x28, 0x50, 108},  // Down
    UsKey{0x22, 0x51, 109},  // Page Down
    UsKey{0x2D, 0x52, 110},  // Insert
    UsKey{0x2E, 0x53, 111},  // Delete
    UsKey{0x67, 0x47,  71}, UsKey{0x68, 0x48,  72}, UsKey{0x69, 0x49,  73},  // keypad 7 8 9
    UsKey{0x64, 0x4B,  75}, UsKey{0x65, 0x4C,  76}, UsKey{0x66, 0x4D,  77},  // keypad 4 5 6
    UsKey{0x61, 0x4F,  79}, UsKey{0x62, 0x50,  80}, UsKey{0x63, 0x51,  81},  // keypad 1 2 3
    UsKey{0x60, 0x52,  82},  // keypad 0
    UsKey{0x6E, 0x53,  83},  // keypad decimal point
    UsKey{0xE2, 0x56,  86},  // the key between left Shift and Z
    UsKey{0x7A, 0x57,  87},  // F11
    UsKey{0x7B, 0x58,  88},  // F12
    UsKey{0x7C, 0x64, 183}, UsKey{0x7D, 0x65, 184}, UsKey{0x7E, 0x66, 185},  // F13 F14 F15
    UsKey{0x7F, 0x67, 186},  // F16
    UsKey{0x6F, 0x35,  98},  // keypad / (E0 35)
    UsKey{0xA3, 0x1D,  97},  // right Ctrl (E0 1D)
    UsKey{0xA5, 0x38, 100},  // right Alt (E0 38)
    UsKey{0x5B, 0x5B, 125},  // left Windows key (E0 5B)
    UsKey{0x2C, 0x54,  99},  // Print Screen (VK_SNAPSHOT)
    UsKey{0x2A, 0x00,  99},  // Print (VK_PRINT): no scan code; the Print Screen key here
    UsKey{0x2F, 0x00, 138},  // Help
    UsKey{0x03, 0x46, 119},  // Break: Ctrl+Scroll Lock on a PC; the Pause/Break key here
    UsKey{0x13, 0x45, 119},  // Pause
};
// clang-format on

template <typename Pred>
const UsKey* find(Pred pred)
{
    for (const UsKey& k : kKeys)
        if (pred(k))
            return &k;
    return nullptr;
}

// Shift state in VkKeyScan's high byte.
constexpr uint16_t S = 0x100;

struct CharKey {
    char32_t ch;
    uint16_t key;
};

// The US English layout: printable ASCII and the control characters that have a key.
// clang-format off
constexpr std::array kUsPunctuation = {
    CharKey{' ',  0x20},
    CharKey{'!',  S|'1'}, CharKey{'@',  S|'2'}, CharKey{'#',  S|'3'}, CharKey{'$',  S|'4'},
    CharKey{'%',  S|'5'}, CharKey{'^',  S|'6'}, CharKey{'&',  S|'7'}, CharKey{'*',  S|'8'},
    CharKey{'(',  S|'9'}, CharKey{')',  S|'0'},
    CharKey{'-',  0xBD},  CharKey{'_',  S|0xBD}, CharKey{'=',  0xBB}, CharKey{'+',  S|0xBB},
    CharKey{'[',  0xDB},  CharKey{'{',  S|0xDB}, CharKey{']',  0xDD}, CharKey{'}',  S|0xDD},
    CharKey{'\\', 0xDC},  CharKey{'|',  S|0xDC}, CharKey{';',  0xBA}, CharKey{':',  S|0xBA},
    CharKey{'\'', 0xDE},  CharKey{'"',  S|0xDE}, CharKey{',',  0xBC}, CharKey{'<',  S|0xBC},
    CharKey{'.',  0xBE},  CharKey{'>',  S|0xBE}, CharKey{'/',  0xBF}, CharKey{'?',  S|0xBF},
    CharKey{'`',  0xC0},  CharKey{'~',  S|0xC0},
    CharKey{'\b', 0x08},  CharKey{'\t', 0x09},  CharKey{'\r', 0x0D},  CharKey{'\n', 0x20D},
};
// clang-format on

}  // namespace

std::span<const UsKey> usKeyboard()
{
    return kKeys;
}

unsigned usVkToScan(unsigned vk)
{
    const UsKey* k = find([vk](const UsKey& k) { return k.vk == vk; });
    return k ? k->scan : 0;
}

unsigned usScanToVk(unsigned scan)
{
    if (scan == 0)
        return 0;
    const UsKey* k = find([scan](const UsKey& k) { return k.scan == scan; });
    return k ? k->vk : 0;
}

unsigned usMapVirtualKey(unsigned code, unsigned mapType)
{
    switch (mapType) {
    case MAPVK_VK_TO_VSC:
        return usVkToScan(code);
    case MAPVK_VSC_TO_VK:
        return usScanToVk(code);
    default:
        return 0;
    }
}

unsigned usVkToEvdev(unsigned vk)
{
    const UsKey* k = find([vk](const UsKey& k) { return k.vk == vk; });
    return k ? k->evdev : 0;
}

unsigned usEvdevToVk(unsigned evdev)
{
    if (evdev == 0)
        return 0;
    const UsKey* k = find([evdev](const UsKey& k) { return k.evdev == evdev; });
    return k ? k->vk : 0;
}

namespace {

// Set-1 codes that follow an E0 prefix, and the evdev code of the key they name. Without the
// prefix a set-1 make code up to kLastPlainScan equals the evdev code of its key.
struct ExtendedScan {
    uint8_t scan;
    uint16_t evdev;
};
constexpr std::array kExtendedScans = {
    ExtendedScan{0x1C, 96},   // keypad Enter
    ExtendedScan{0x1D, 97},   // right Ctrl
    ExtendedScan{0x35, 98},   // keypad /
    ExtendedScan{0x37, 99},   // Print Screen
    ExtendedScan{0x38, 100},  // right Alt
    ExtendedScan{0x47, 102},  // Home
    ExtendedScan{0x48, 103},  // Up
    ExtendedScan{0x49, 104},  // Page Up
    ExtendedScan{0x4B, 105},  // Left
    ExtendedScan{0x4D, 106},  // Right
    ExtendedScan{0x4F, 107},  // End
    ExtendedScan{0x50, 108},  // Down
    ExtendedScan{0x51, 109},  // Page Down
    ExtendedScan{0x52, 110},  // Insert
    ExtendedScan{0x53, 111},  // Delete
    ExtendedScan{0x5B, 125},  // left Windows key
    ExtendedScan{0x5C, 126},  // right Windows key
    ExtendedScan{0x5D, 127},  // Menu key
};
constexpr unsigned kLastPlainScan = 0x58;

constexpr std::array kSidedKeys = {
    UsSidedKey{0x10, 42, 54},   // Shift
    UsSidedKey{0x11, 29, 97},   // Ctrl
    UsSidedKey{0x12, 56, 100},  // Alt
};

}  // namespace

unsigned usScanToEvdev(unsigned scan, bool extended)
{
    if (!extended)
        return scan <= kLastPlainScan ? scan : 0;
    for (const ExtendedScan& e : kExtendedScans)
        if (e.scan == scan)
            return e.evdev;
    return 0;
}

bool usVkNamesKeypadCharacter(unsigned code)
{
    constexpr unsigned kDecimal = 0x6E;
    return (code >= vk::Numpad0 && code <= vk::Numpad0 + 9u) || code == kDecimal;
}

unsigned usKeypadVkFor(char32_t ch)
{
    if (ch >= '0' && ch <= '9')
        return vk::Numpad0 + (ch - '0');
    switch (ch) {
    // clang-format off
    case '*': return 0x6A;
    case '+': return 0x6B;
    case '-': return 0x6D;
    case '.': return 0x6E;
    case '/': return 0x6F;
    // clang-format on
    default:
        return 0;
    }
}

std::span<const UsSidedKey> usSidedKeys()
{
    return kSidedKeys;
}

uint16_t usVkKeyScan(char32_t ch)
{
    if (ch >= 'a' && ch <= 'z')
        return static_cast<uint16_t>(ch - 'a' + 'A');
    if (ch >= 'A' && ch <= 'Z')
        return static_cast<uint16_t>(S | ch);
    if (ch >= '0' && ch <= '9')
        return static_cast<uint16_t>(ch);
    for (const CharKey& row : kUsPunctuation)
        if (row.ch == ch)
            return row.key;
    return 0xFFFF;
}

}  // namespace dwell
