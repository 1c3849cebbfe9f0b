#pragma once
// A Platform that performs nothing and writes down what it was asked, for tests.
//
// Every call that changes something is recorded, in order, as one line "name(args)" in
// calls(); the pure queries that the logic asks all the time (MapVirtualKey, VkKeyScan,
// GetKeyState, GetKeyboardLayoutName, GetForegroundWindow, MouseButtonPresses) are answered
// but not recorded, so that a test reads as the list of effects. Line formats:
//
//   keybd_event(0x11,0x1d,0)        vk, scan: 0x + two lower-case hex digits; flags decimal
//   SetKeyToggled(0x90,1)           ReleaseAllHeld()
//   ActivateKeyboardLayout(1,8)     LoadKeyboardLayout(0000041e,1)
//   FindWindow(<title>)             EnumWindows()            GetWindowText(<window>,79)
//   SendMessage(<window>,0x112,0xf150)   window decimal; msg, wParam lower-case hex
//   WinExec(<cmdline>,5)            ShellExecute(<text>,0)
//   CdDoorCommand(open|close)       waveOutGetVolume()       waveOutSetVolume(0x7fff7fff)
//   ExitWindowsEx(1)                probeSessionBus()        mouse_event(2)
//
// The answers come from the public members below, which a test sets up beforehand.
//
// It is its own BlockingServices, and runOffThread starts no thread: the work waits in a
// queue until the test runs it (runQueuedWork), on the test's thread. A test leaves it
// queued to play a server that hangs.

#include "base/Messages.h"
#include "platform/Platform.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace dwell {

class RecordingPlatform : public Platform, public BlockingServices {
public:
    // --- Scripted answers ------------------------------------------------------------
    // Installed layouts in the system's order, as eight-digit identifiers, and the index
    // of the active one. ActivateKeyboardLayout(HKL_NEXT) moves to the next, wrapping;
    // LoadKeyboardLayout activates the named one, appending it when it is missing.
    std::vector<std::string> layouts{"00000409"};
    size_t activeLayout = 0;
    // VkKeyScan answers from the active layout: US English ("00000409") or Thai Kedmanee
    // ("0000041e"); any other layout types nothing. An entry here wins over both.
    std::map<char32_t, uint16_t> vkOverride;
    // The lock states that GetKeyState reports in bit 0; SetKeyToggled changes them.
    bool numLock = false;
    bool capsLock = false;
    bool scrollLock = false;
    // Top-level windows in the system's order, with their titles (UTF-8).
    std::vector<std::pair<WindowId, std::string>> windows;
    unsigned winExecResult = 33;
    std::string winExecReason = "No such file or directory";  // with a result of 31 or less
    bool shellExecuteResult = true;
    std::string cdError;  // what CdDoorCommand answers; empty is success
    uint32_t volume = 0x7fff7fff;
    bool volumeReadable = true;    // waveOutGetVolume's result
    std::string exitWindowsError;  // what ExitWindowsEx answers; empty is accepted
    std::string sessionBusError;   // what probeSessionBus answers; empty is an answer
    // What GetForegroundWindow and MouseButtonPresses answer (not recorded).
    WindowId foregroundWindow = 0;
    unsigned buttonPresses = 0;

    // --- The record --------------------------------------------------------------------
    const std::vector<std::string>& calls() const { return m_calls; }
    // Only the keybd_event lines of calls(), in order.
    std::vector<std::string> keyEvents() const;
    // Virtual keys that received a key-down and no key-up since (in the order first pressed).
    std::vector<uint8_t> heldKeys() const;
    void clear();

    // --- Work handed to runOffThread ---------------------------------------------------
    size_t queuedWork() const { return m_work.size(); }
    // Runs the queued work in order, and what it queues in turn; returns how many ran.
    size_t runQueuedWork();

    // --- Platform --------------------------------------------------------------------
    void keybd_event(uint8_t vk, uint8_t scan, uint32_t flags) override;
    unsigned MapVirtualKey(unsigned code, unsigned mapType) override;
    uint16_t VkKeyScan(char32_t ch) override;
    uint16_t GetKeyState(uint8_t vk) override;
    void SetKeyToggled(uint8_t vk, bool on) override;
    void ReleaseAllHeld() override;

    std::string GetKeyboardLayoutName() override;
    void ActivateKeyboardLayout(uintptr_t hkl, unsigned flags) override;
    void LoadKeyboardLayout(const std::string& id, unsigned flags) override;

    WindowId FindWindow(const std::string& title) override;
    std::vector<WindowId> EnumWindows() override;
    std::string GetWindowText(WindowId window, int maxChars) override;
    void SendMessage(WindowId window, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    WindowId GetForegroundWindow() override { return foregroundWindow; }
    unsigned MouseButtonPresses() override { return buttonPresses; }

    unsigned WinExec(const std::string& cmdLine, int showCmd, std::string* reason) override;
    bool ShellExecute(const std::string& file, int showCmd) override;

    std::shared_ptr<BlockingServices> blockingServices() override;
    void runOffThread(std::function<void()> work) override;
    void mouse_event(uint32_t flags) override;

    // --- BlockingServices ----------------------------------------------------------------
    std::string CdDoorCommand(CdDoor command) override;
    bool waveOutGetVolume(uint32_t& volume) override;
    void waveOutSetVolume(uint32_t volume) override;
    std::string ExitWindowsEx(unsigned flags) override;
    std::string probeSessionBus() override;

private:
    void record(std::string line) { m_calls.push_back(std::move(line)); }

    std::vector<std::string> m_calls;
    std::vector<uint8_t> m_held;
    std::deque<std::function<void()>> m_work;
};

// The key that types ch on the Thai Kedmanee layout, in VkKeyScan's form (virtual key low,
// shift state high); 0xFFFF when that layout has no key for it. US English: usVkKeyScan.
uint16_t thaiKedmaneeVkKeyScan(char32_t ch);

// A MessageSink that keeps every box as "caption: text" and answers each question with
// answer. onBox, when set, runs while the box is open (a test ticks a panel from there).
class RecordingMessages : public MessageSink {
public:
    std::vector<std::string> shown;
    bool answer = false;
    std::function<void()> onBox;

protected:
    bool present(Box, const std::string& caption, const std::string& text) override
    {
        shown.push_back(caption + ": " + text);
        if (onBox)
            onBox();
        return answer;
    }
};

}  // namespace dwell
