#include "platform/RecordingPlatform.h"

#include "base/Utf8.h"
#include "platform/UsKeyboard.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace dwell {
namespace {

std::string hex2(unsigned value)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "0x%02x", value & 0xFF);
    return buffer;
}

std::string hex(uintptr_t value)
{
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%llx", static_cast<unsigned long long>(value));
    return buffer;
}

// Shift state in VkKeyScan's high byte.
constexpr uint16_t S = 0x100;

// clang-format off
// The Thai Kedmanee layout on the US key positions: for each key its US virtual key, the
// character it types and the character it types with Shift.
struct KedmaneeKey {
    uint8_t vk;
    char32_t plain;
    char32_t shifted;
};
constexpr std::array kKedmanee = {
    KedmaneeKey{0xC0, U'_',      U'%'},       // `
    KedmaneeKey{'1',  U'\u0E45', U'+'},       // ๅ
    KedmaneeKey{'2',  U'/',      U'\u0E51'},  //    ๑
    KedmaneeKey{'3',  U'-',      U'\u0E52'},  //    ๒
    KedmaneeKey{'4',  U'\u0E20', U'\u0E53'},  // ภ ๓
    KedmaneeKey{'5',  U'\u0E16', U'\u0E54'},  // ถ ๔
    KedmaneeKey{'6',  U'\u0E38', U'\u0E39'},  // ุ ู
    KedmaneeKey{'7',  U'\u0E36', U'\u0E3F'},  // ึ ฿
    KedmaneeKey{'8',  U'\u0E04', U'\u0E55'},  // ค ๕
    KedmaneeKey{'9',  U'\u0E15', U'\u0E56'},  // ต ๖
    KedmaneeKey{'0',  U'\u0E08', U'\u0E57'},  // จ ๗
    KedmaneeKey{0xBD, U'\u0E02', U'\u0E58'},  // ข ๘   (-)
    KedmaneeKey{0xBB, U'\u0E0A', U'\u0E59'},  // ช ๙   (=)
    KedmaneeKey{'Q',  U'\u0E46', U'\u0E50'},  // ๆ ๐
    KedmaneeKey{'W',  U'\u0E44', U'"'},       // ไ
    KedmaneeKey{'E',  U'\u0E33', U'\u0E0E'},  // ำ ฎ
    KedmaneeKey{'R',  U'\u0E1E', U'\u0E11'},  // พ ฑ
    KedmaneeKey{'T',  U'\u0E30', U'\u0E18'},  // ะ ธ
    KedmaneeKey{'Y',  U'\u0E31', U'\u0E4D'},  // ั ํ
    KedmaneeKey{'U',  U'\u0E35', U'\u0E4A'},  // ี ๊
    KedmaneeKey{'I',  U'\u0E23', U'\u0E13'},  // ร ณ
    KedmaneeKey{'O',  U'\u0E19', U'\u0E2F'},  // น ฯ
    KedmaneeKey{'P',  U'\u0E22', U'\u0E0D'},  // ย ญ
    KedmaneeKey{0xDB, U'\u0E1A', U'\u0E10'},  // บ ฐ   ([)
    KedmaneeKey{0xDD, U'\u0E25', U','},       // ล     (])
    KedmaneeKey{0xDC, U'\u0E03', U'\u0E05'},  // ฃ ฅ   (backslash)
    KedmaneeKey{'A',  U'\u0E1F', U'\u0E24'},  // ฟ ฤ
    KedmaneeKey{'S',  U'\u0E2B', U'\u0E06'},  // ห ฆ
    KedmaneeKey{'D',  U'\u0E01', U'\u0E0F'},  // ก ฏ
    KedmaneeKey{'F',  U'\u0E14', U'\u0E42'},  // ด โ
    KedmaneeKey{'G',  U'\u0E40', U'\u0E0C'},  // เ ฌ
    KedmaneeKey{'H',  U'\u0E49', U'\u0E47'},  // ้ ็
    KedmaneeKey{'J',  U'\u0E48', U'\u0E4B'},  // ่ ๋
    KedmaneeKey{'K',  U'\u0E32', U'\u0E29'},  // า ษ
    KedmaneeKey{'L',  U'\u0E2A', U'\u0E28'},  // ส ศ
    KedmaneeKey{0xBA, U'\u0E27', U'\u0E0B'},  // ว ซ   (;)
    KedmaneeKey{0xDE, U'\u0E07', U'.'},       // ง     (')
    KedmaneeKey{'Z',  U'\u0E1C', U'('},       // ผ
    KedmaneeKey{'X',  U'\u0E1B', U')'},       // ป
    KedmaneeKey{'C',  U'\u0E41', U'\u0E09'},  // แ ฉ
    KedmaneeKey{'V',  U'\u0E2D', U'\u0E2E'},  // อ ฮ
    KedmaneeKey{'B',  U'\u0E34', U'\u0E3A'},  // ิ ฺ
    KedmaneeKey{'N',  U'\u0E37', U'\u0E4C'},  // ื ์
    KedmaneeKey{'M',  U'\u0E17', U'?'},       // ท
    KedmaneeKey{0xBC, U'\u0E21', U'\u0E12'},  // ม ฒ   (,)
    KedmaneeKey{0xBE, U'\u0E43', U'\u0E2C'},  // ใ ฬ   (.)
    KedmaneeKey{0xBF, U'\u0E1D', U'\u0E26'},  // ฝ ฦ   (/)
};
// clang-format on

// Keys every layout shares: Space, the control characters, and the keypad's characters for a
// layout that has them nowhere else.
uint16_t commonKey(char32_t ch)
{
    if (ch == ' ' || ch < 0x20)
        return usVkKeyScan(ch);
    const unsigned keypad = usKeypadVkFor(ch);
    return keypad ? static_cast<uint16_t>(keypad) : 0xFFFF;
}

}  // namespace

uint16_t thaiKedmaneeVkKeyScan(char32_t ch)
{
    for (const KedmaneeKey& row : kKedmanee) {
        if (row.plain == ch)
            return row.vk;
        if (row.shifted == ch)
            return static_cast<uint16_t>(S | row.vk);
    }
    return commonKey(ch);
}

std::vector<std::string> RecordingPlatform::keyEvents() const
{
    std::vector<std::string> events;
    for (const std::string& line : m_calls)
        if (line.starts_with("keybd_event("))
            events.push_back(line);
    return events;
}

std::vector<uint8_t> RecordingPlatform::heldKeys() const
{
    return m_held;
}

void RecordingPlatform::clear()
{
    m_calls.clear();
    m_held.clear();
}

void RecordingPlatform::keybd_event(uint8_t vk, uint8_t scan, uint32_t flags)
{
    record("keybd_event(" + hex2(vk) + "," + hex2(scan) + "," + std::to_string(flags) + ")");
    const auto it = std::find(m_held.begin(), m_held.end(), vk);
    if (flags & KEYEVENTF_KEYUP) {
        if (it != m_held.end())
            m_held.erase(it);
    } else if (it == m_held.end()) {
        m_held.push_back(vk);
    }
}

unsigned RecordingPlatform::MapVirtualKey(unsigned code, unsigned mapType)
{
    return usMapVirtualKey(code, mapType);
}

uint16_t RecordingPlatform::VkKeyScan(char32_t ch)
{
    if (const auto it = vkOverride.find(ch); it != vkOverride.end())
        return it->second;
    const std::string layout = GetKeyboardLayoutName();
    if (layout == kLayoutUsEnglish)
        return usVkKeyScan(ch);
    if (layout == kLayoutThai)
        return thaiKedmaneeVkKeyScan(ch);
    return 0xFFFF;
}

uint16_t RecordingPlatform::GetKeyState(uint8_t vk)
{
    uint16_t state = 0;
    if ((vk == vk::NumLock && numLock) || (vk == vk::Capital && capsLock)
        || (vk == vk::Scroll && scrollLock))
        state |= 1;
    if (std::find(m_held.begin(), m_held.end(), vk) != m_held.end())
        state |= 0x8000;
    return state;
}

void RecordingPlatform::SetKeyToggled(uint8_t vk, bool on)
{
    record("SetKeyToggled(" + hex2(vk) + "," + (on ? "1" : "0") + ")");
    if (vk == vk::NumLock)
        numLock = on;
    else if (vk == vk::Capital)
        capsLock = on;
    else if (vk == vk::Scroll)
        scrollLock = on;
}

void RecordingPlatform::ReleaseAllHeld()
{
    record("ReleaseAllHeld()");
    m_held.clear();
}

std::string RecordingPlatform::GetKeyboardLayoutName()
{
    return activeLayout < layouts.size() ? layouts[activeLayout] : std::string();
}

void RecordingPlatform::ActivateKeyboardLayout(uintptr_t hkl, unsigned flags)
{
    record("ActivateKeyboardLayout(" + std::to_string(hkl) + "," + std::to_string(flags) + ")");
    if (hkl == HKL_NEXT && !layouts.empty())
        activeLayout = (activeLayout + 1) % layouts.size();
}

void RecordingPlatform::LoadKeyboardLayout(const std::string& id, unsigned flags)
{
    record("LoadKeyboardLayout(" + id + "," + std::to_string(flags) + ")");
    auto it = std::find(layouts.begin(), layouts.end(), id);
    if (it == layouts.end())
        it = layouts.insert(layouts.end(), id);
    if (flags & KLF_ACTIVATE)
        activeLayout = static_cast<size_t>(it - layouts.begin());
}

WindowId RecordingPlatform::FindWindow(const std::string& title)
{
    record("FindWindow(" + title + ")");
    for (const auto& [id, text] : windows)
        if (text == title)
            return id;
    return 0;
}

std::vector<WindowId> RecordingPlatform::EnumWindows()
{
    record("EnumWindows()");
    std::vector<WindowId> ids;
    for (const auto& window : windows)
        ids.push_back(window.first);
    return ids;
}

std::string RecordingPlatform::GetWindowText(WindowId window, int maxChars)
{
    record("GetWindowText(" + std::to_string(window) + "," + std::to_string(maxChars) + ")");
    for (const auto& [id, text] : windows)
        if (id == window)
            return maxChars <= 0 ? std::string() : std::string(utf8::firstChars(text, maxChars));
    return {};
}

void RecordingPlatform::SendMessage(WindowId window, uint32_t msg, uintptr_t wParam, intptr_t)
{
    record("SendMessage(" + std::to_string(window) + "," + hex(msg) + "," + hex(wParam) + ")");
}

unsigned RecordingPlatform::WinExec(const std::string& cmdLine, int showCmd, std::string* reason)
{
    record("WinExec(" + cmdLine + "," + std::to_string(showCmd) + ")");
    if (winExecResult <= 31 && reason)
        *reason = winExecReason;
    return winExecResult;
}

bool RecordingPlatform::ShellExecute(const std::string& file, int showCmd)
{
    record("ShellExecute(" + file + "," + std::to_string(showCmd) + ")");
    return shellExecuteResult;
}

std::string RecordingPlatform::CdDoorCommand(CdDoor command)
{
    record(std::string("CdDoorCommand(") + (command == CdDoor::Open ? "open" : "close") + ")");
    return cdError;
}

bool RecordingPlatform::waveOutGetVolume(uint32_t& value)
{
    record("waveOutGetVolume()");
    if (volumeReadable)
        value = volume;
    return volumeReadable;
}

void RecordingPlatform::waveOutSetVolume(uint32_t value)
{
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%08x", static_cast<unsigned>(value));
    record(std::string("waveOutSetVolume(") + buffer + ")");
    volume = value;
}

std::string RecordingPlatform::ExitWindowsEx(unsigned flags)
{
    record("ExitWindowsEx(" + std::to_string(flags) + ")");
    return exitWindowsError;
}

std::string RecordingPlatform::probeSessionBus()
{
    record("probeSessionBus()");
    return sessionBusError;
}

std::shared_ptr<BlockingServices> RecordingPlatform::blockingServices()
{
    // Owned by the test: the pointer shares no ownership.
    return std::shared_ptr<BlockingServices>(std::shared_ptr<void>(), this);
}

void RecordingPlatform::runOffThread(std::function<void()> work)
{
    m_work.push_back(std::move(work));
}

size_t RecordingPlatform::runQueuedWork()
{
    size_t ran = 0;
    while (!m_work.empty()) {
        std::function<void()> work = std::move(m_work.front());
        m_work.pop_front();
        work();
        ++ran;
    }
    return ran;
}

void RecordingPlatform::mouse_event(uint32_t flags)
{
    record("mouse_event(" + std::to_string(flags) + ")");
}

}  // namespace dwell
