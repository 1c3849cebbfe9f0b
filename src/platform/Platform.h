#pragma once
// The one narrow interface between Dwellpad's logic and the operating system.
//
// Every call that the panels make to the system goes through here, named after the
// Windows call it stands for and taking the same arguments, so that the logic reads
// like the algorithm it implements. The logic speaks Windows virtual-key codes and
// set-1 scan codes; an implementation maps them to its own system.
//
// Implementations: X11Platform (src/platform/x11), WaylandPlatform (src/platform/wayland),
// RecordingPlatform (tests). Nothing in this header may depend on a window system or Qt.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dwell {

// Virtual-key codes the logic uses by name.
namespace vk {
inline constexpr uint8_t Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11,
                         Menu = 0x12, Capital = 0x14, Escape = 0x1B, Space = 0x20, Prior = 0x21,
                         Next = 0x22, End = 0x23, Home = 0x24, Left = 0x25, Up = 0x26, Right = 0x27,
                         Down = 0x28, Print = 0x2A, Insert = 0x2D, Delete = 0x2E, Numpad0 = 0x60,
                         F1 = 0x70, NumLock = 0x90, Scroll = 0x91;
}  // namespace vk

// keybd_event flags.
inline constexpr uint32_t KEYEVENTF_EXTENDEDKEY = 0x1;
inline constexpr uint32_t KEYEVENTF_KEYUP = 0x2;

// MapVirtualKey map types.
inline constexpr unsigned MAPVK_VK_TO_VSC = 0;
inline constexpr unsigned MAPVK_VSC_TO_VK = 1;

// Keyboard layouts.
inline constexpr uintptr_t HKL_NEXT = 1;
inline constexpr unsigned KLF_ACTIVATE = 0x1;
inline constexpr unsigned KLF_REORDER = 0x8;
inline constexpr const char* kLayoutUsEnglish = "00000409";
inline constexpr const char* kLayoutThai = "0000041e";

// Window messages used for activation by title.
inline constexpr uint32_t WM_SYSCOMMAND = 0x0112;
inline constexpr uintptr_t SC_HOTKEY = 0xF150;
inline constexpr uintptr_t SC_RESTORE = 0xF120;

// Show commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;

// ExitWindowsEx flags.
inline constexpr unsigned EWX_SHUTDOWN = 0x1;
inline constexpr unsigned EWX_REBOOT = 0x2;

// mouse_event flags.
inline constexpr uint32_t MOUSEEVENTF_LEFTDOWN = 0x0002;
inline constexpr uint32_t MOUSEEVENTF_LEFTUP = 0x0004;
inline constexpr uint32_t MOUSEEVENTF_RIGHTDOWN = 0x0008;
inline constexpr uint32_t MOUSEEVENTF_RIGHTUP = 0x0010;

// A top-level window of another application; 0 is no window.
using WindowId = uint64_t;

// The CD door commands.
enum class CdDoor { Open, Close };

// The calls that may wait on something outside the program: a drive, the sound server, the
// login manager, the session bus. The panels never make them on the user-interface thread
// (see Platform::runOffThread and kit/BackgroundRequests.h): each must be safe to call from
// any thread, and may still run when the Platform that handed it out is gone.
class BlockingServices {
public:
    virtual ~BlockingServices() = default;

    // Opens or closes the CD door. Empty on success, else "<device>: <the system's text>".
    virtual std::string CdDoorCommand(CdDoor command) = 0;
    // Wave-output volume of the default device: left in the low 16 bits, right in the
    // high 16 bits, each 0..0xFFFF. False when it cannot be read.
    virtual bool waveOutGetVolume(uint32_t& volume) = 0;
    virtual void waveOutSetVolume(uint32_t volume) = 0;
    // EWX_SHUTDOWN or EWX_REBOOT. Empty when the request was accepted, else why it was not.
    virtual std::string ExitWindowsEx(unsigned flags) = 0;
    // Whether the session bus answers a call (the notification area and the screen readers'
    // bridge are reached through it). Empty when it answered, else why it did not.
    virtual std::string probeSessionBus() = 0;
};

// How long each kind of blocking call may take, all of it: connecting included. An
// implementation bounds each call by its kind's limit wherever the system lets it; the
// panels give up on a request a little after the limit in any case (a drive's ioctl cannot
// be bounded from inside).
namespace limits {
using std::chrono::milliseconds;
// The drive's motor takes a few seconds to move its tray; closing may spin a disc up too.
inline constexpr milliseconds kCdDoor{10000};
// A local server answers in milliseconds. Each call: a volume step reads, then sets.
inline constexpr milliseconds kSoundServer{1500};
// D-Bus's own default for a method call. The login manager may first have polkit ask the
// user for a password, which the user types with these keyboards while the request waits.
inline constexpr milliseconds kLoginManager{25000};
// A healthy session bus answers at once; one that does not within this is treated as hung.
inline constexpr milliseconds kSessionBus{2000};
}  // namespace limits

class Platform {
public:
    virtual ~Platform() = default;

    // --- Keyboard ---------------------------------------------------------------
    // Queues one synthetic key event for the focused application. flags: 0 (down),
    // KEYEVENTF_KEYUP, KEYEVENTF_EXTENDEDKEY or both. When vk is 0 the scan code
    // names the key; otherwise the key that carries vk is used.
    virtual void keybd_event(uint8_t vk, uint8_t scan, uint32_t flags) = 0;
    // MAPVK_VK_TO_VSC: virtual key -> set-1 scan code; MAPVK_VSC_TO_VK: the reverse.
    // 0 when there is none.
    virtual unsigned MapVirtualKey(unsigned code, unsigned mapType) = 0;
    // The key that types ch in the CURRENT input language: virtual key in the low byte,
    // shift state (1 Shift, 2 Ctrl, 4 Alt) in the high byte; 0xFFFF when no key types it.
    virtual uint16_t VkKeyScan(char32_t ch) = 0;
    // Bit 0: the key's lock is on (Caps, Num, Scroll); bit 15: the key is held down.
    virtual uint16_t GetKeyState(uint8_t vk) = 0;
    // Turns a lock key's state (VK_NUMLOCK, VK_CAPITAL, VK_SCROLL) on or off for real,
    // for every application. Stands for the keyboard-state table write.
    virtual void SetKeyToggled(uint8_t vk, bool on) = 0;
    // Releases every key and mouse button this process has pressed and not released.
    virtual void ReleaseAllHeld() = 0;

    // --- Input languages --------------------------------------------------------
    // Eight hex digits naming the active layout ("00000409", "0000041e").
    virtual std::string GetKeyboardLayoutName() = 0;
    virtual void ActivateKeyboardLayout(uintptr_t hkl, unsigned flags) = 0;
    virtual void LoadKeyboardLayout(const std::string& id, unsigned flags) = 0;

    // --- Windows ----------------------------------------------------------------
    // A top-level window whose title equals title exactly; 0 when none.
    virtual WindowId FindWindow(const std::string& title) = 0;
    // All top-level windows, in the system's order.
    virtual std::vector<WindowId> EnumWindows() = 0;
    // The window's title (UTF-8), cut to at most maxChars characters.
    virtual std::string GetWindowText(WindowId window, int maxChars) = 0;
    // Only WM_SYSCOMMAND with SC_HOTKEY (activate) and SC_RESTORE (un-minimise) is used.
    virtual void SendMessage(WindowId window, uint32_t msg, uintptr_t wParam, intptr_t lParam) = 0;
    // The window that has the keyboard focus now; 0 when the system does not say.
    virtual WindowId GetForegroundWindow() = 0;

    // --- Pointer ----------------------------------------------------------------
    // How many times a mouse button (left, middle or right) went down anywhere on the
    // desktop, in any program, since this object was made; stays 0 where the system does
    // not tell. Word prediction compares it with the presses its own panels saw, to learn
    // that the user clicked elsewhere (and the text cursor may have moved).
    virtual unsigned MouseButtonPresses() = 0;

    // Not a call of the logic: tells the window manager, before the window first shows, that
    // this window of the program's own (its native id) never takes the keyboard focus, so
    // that the window manager does not count a click on it as a change of focus. Nothing
    // where there is nothing to tell.
    virtual void declareNoInputWindow(WindowId ownWindow) { (void)ownWindow; }

    // --- Programs and documents -------------------------------------------------
    // Starts a command line (split into words, no shell). Above 31 on success, as WinExec;
    // otherwise reason, when given, says why in the system's words ("No such file or
    // directory").
    virtual unsigned WinExec(const std::string& cmdLine, int showCmd, std::string* reason) = 0;
    // Opens a document or address with the desktop's default handler. True on success.
    virtual bool ShellExecute(const std::string& file, int showCmd) = 0;

    // --- Devices and the system -------------------------------------------------
    // The CD door, the volume, shutdown and restart, the session bus: calls that may wait.
    // A request that runs them keeps this object, so it may outlive the Platform.
    virtual std::shared_ptr<BlockingServices> blockingServices() = 0;
    // Starts work on a thread of its own and returns at once. The work must hold all it
    // needs (blockingServices(), copies), never this Platform, and must not touch the user
    // interface. Detached: the program may end while work still waits.
    virtual void runOffThread(std::function<void()> work);
    // MOUSEEVENTF_* button events at the pointer's current position.
    virtual void mouse_event(uint32_t flags) = 0;

    // --- The release watcher ----------------------------------------------------
    // No Windows call stands for this. Where a watcher releases what this program holds
    // should it die (see platform/linux/HeldInputGuard.h), handler is called once, from
    // another thread, when that protection is gone for good, with a sentence for the user;
    // at once when it is gone already. An empty handler ends the calls. A platform without
    // such a watcher never calls it.
    using UnguardedHandler = std::function<void(const std::string& text)>;
    virtual void onHeldInputUnguarded(UnguardedHandler handler) { (void)handler; }
};

}  // namespace dwell
