// Keys reach the focused application as the characters of their positions, in the active
// group, and none stays held.

#include "Desktop.h"

#include <sys/wait.h>
#include <unistd.h>

namespace dwell::test {
namespace {

// The server applies injected events from its input queue, a moment after the request.
bool noKeyDown(Desktop& desk)
{
    return waitFor([&] { return desk.session.keysDown().empty(); });
}

bool noButtonDown(Desktop& desk)
{
    return waitFor([&] { return !desk.session.buttonsDown(); });
}

constexpr uint8_t vkA = 'A', vkB = 'B', vkC = 'C', vkH = 'H', vkI = 'I', vkX = 'X';

TEST(X11Keyboard, TypesLettersCapitalsAndEditingKeysExactlyOnce)
{
    Desktop desk;
    const std::string file = desk.path("typed.txt");
    desk.session.startCatTerminal(file);

    desk.platform->keybd_event(vk::Shift, vk::Shift, 0);  // modifiers carry their vk as scan
    desk.tap(vkH);
    desk.platform->keybd_event(vk::Shift, vk::Shift, KEYEVENTF_KEYUP);
    desk.tap(vkI);
    desk.tap(vk::Tab);
    desk.tap(vkA);
    desk.tap(vkB);
    desk.tap(vk::Back);
    desk.tap(vkC);
    // A key named by its scan code alone: the X key (set-1 code 0x2D).
    desk.platform->keybd_event(0, 0x2D, 0);
    desk.platform->keybd_event(0, 0x2D, KEYEVENTF_KEYUP);
    desk.tap(vk::Return);

    EXPECT_EQ(desk.waitForFile(file, "Hi\tacx\n"), "Hi\tacx\n");
    EXPECT_TRUE(noKeyDown(desk));
}

TEST(X11Keyboard, AScanCodeWithTheExtendedFlagNamesTheOtherKeyOfThatCode)
{
    Desktop desk;
    const std::string file = desk.path("scan.txt");
    desk.session.startCatTerminal(file);
    desk.platform->SetKeyToggled(vk::NumLock, true);

    desk.platform->keybd_event(0, 0x47, 0);  // keypad 7
    desk.platform->keybd_event(0, 0x47, KEYEVENTF_KEYUP);
    desk.platform->keybd_event(0, 0x47, KEYEVENTF_EXTENDEDKEY);  // Home
    desk.platform->keybd_event(0, 0x47, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP);
    desk.tap(vk::Return);

    // The terminal turns Home into an escape sequence of its own choice.
    ASSERT_TRUE(waitFor([&] { return !readFile(file).empty(); }));
    const std::string typed = readFile(file);
    EXPECT_EQ(typed.substr(0, 2), "7\x1b") << typed;
    EXPECT_TRUE(noKeyDown(desk));
}

TEST(X11Keyboard, KeypadDigitsTypeDigitsWhateverTheNumLockState)
{
    for (const bool numLock : {false, true}) {
        SCOPED_TRACE(numLock ? "Num Lock on" : "Num Lock off");
        Desktop desk;
        const std::string file = desk.path("digits.txt");
        desk.session.startCatTerminal(file);
        desk.platform->SetKeyToggled(vk::NumLock, numLock);

        for (int digit : {1, 0, 9, 5})
            desk.tap(static_cast<uint8_t>(vk::Numpad0 + digit));
        desk.tap(vk::Return);

        EXPECT_EQ(desk.waitForFile(file, "1095\n"), "1095\n");
        EXPECT_EQ(desk.platform->GetKeyState(vk::NumLock) & 1, numLock ? 1 : 0);
        EXPECT_TRUE(noKeyDown(desk));
    }
}

TEST(X11Keyboard, KeysFollowTheActiveGroup)
{
    Desktop desk("us,th");
    const std::string file = desk.path("thai.txt");
    desk.session.startCatTerminal(file);

    desk.tap(vkA);
    desk.platform->ActivateKeyboardLayout(HKL_NEXT, KLF_REORDER);
    desk.tap(vkA);  // the A key gives FO FAN in the Thai group
    desk.platform->ActivateKeyboardLayout(HKL_NEXT, KLF_REORDER);
    desk.tap(vkA);
    desk.tap(vk::Return);

    EXPECT_EQ(desk.waitForFile(file, "a\u0E1Fa\n"), "a\u0E1Fa\n");
}

TEST(X11Keyboard, VkKeyScanSearchesTheActiveGroupThenTheKeypad)
{
    struct Row {
        const char* name;
        char32_t ch;
        uint16_t us, thai;
    };
    const Row rows[] = {
        // clang-format off
        {"small c", U'c', 0x0043, 0xFFFF},
        {"capital C needs Shift", U'C', 0x0143, 0xFFFF},
        {"star is Shift 8, and the keypad's in Thai", U'*', 0x0138, 0x006A},
        {"one is the keypad's 1 in Thai", U'1', 0x0031, 0x0061},
        {"slash sits on the 2 key in Thai", U'/', 0x00BF, 0x0032},
        {"full stop is Shift quote in Thai", U'.', 0x00BE, 0x01DE},
        {"Thai FO FAN on the A key", U'\u0E1F', 0xFFFF, 0x0041},
        {"Thai SO SALA is Shift L", U'\u0E28', 0xFFFF, 0x014C},
        {"space in every group", U' ', 0x0020, 0x0020},
        // clang-format on
    };
    Desktop desk("us,th");
    for (const bool thai : {false, true}) {
        if (thai)
            desk.platform->ActivateKeyboardLayout(HKL_NEXT, KLF_REORDER);
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (thai ? " under Thai" : " under US"));
            EXPECT_EQ(desk.platform->VkKeyScan(row.ch), thai ? row.thai : row.us);
        }
    }
}

TEST(X11Keyboard, LockStatesAreSetAndReadForReal)
{
    Desktop desk;
    for (const uint8_t lock : {vk::Capital, vk::NumLock}) {
        for (const bool on : {true, false}) {
            SCOPED_TRACE(std::to_string(lock) + (on ? " on" : " off"));
            desk.platform->SetKeyToggled(lock, on);
            EXPECT_EQ(desk.platform->GetKeyState(lock) & 1, on ? 1 : 0);
        }
    }
}

TEST(X11Keyboard, CapsLockSetForRealChangesWhatLettersType)
{
    Desktop desk;
    const std::string file = desk.path("caps.txt");
    desk.session.startCatTerminal(file);
    desk.platform->SetKeyToggled(vk::Capital, true);
    desk.tap(vkA);
    desk.platform->SetKeyToggled(vk::Capital, false);
    desk.tap(vkA);
    desk.tap(vk::Return);
    EXPECT_EQ(desk.waitForFile(file, "Aa\n"), "Aa\n");
}

TEST(X11Keyboard, HeldKeysAreSeenAndReleasedByReleaseAllHeld)
{
    Desktop desk;
    desk.platform->keybd_event(vk::Shift, vk::Shift, 0);
    desk.platform->keybd_event(vk::Control, vk::Control, 0);
    EXPECT_TRUE(waitFor([&] { return desk.session.keysDown().size() == 2; }));
    EXPECT_NE(desk.platform->GetKeyState(vk::Shift) & 0x8000, 0);
    EXPECT_NE(desk.platform->GetKeyState(vk::Control) & 0x8000, 0);

    desk.platform->ReleaseAllHeld();

    EXPECT_TRUE(noKeyDown(desk));
    EXPECT_EQ(desk.platform->GetKeyState(vk::Shift) & 0x8000, 0);
}

TEST(X11Keyboard, EndingThePlatformReleasesWhatItHeld)
{
    Desktop desk;
    const std::string file = desk.path("held.txt");
    desk.session.startCatTerminal(file);
    desk.platform->keybd_event(vkX, 0x2D, 0);
    desk.platform->mouse_event(MOUSEEVENTF_RIGHTDOWN);
    desk.platform.reset();

    EXPECT_TRUE(noKeyDown(desk));
    EXPECT_TRUE(noButtonDown(desk));
}

}  // namespace
}  // namespace dwell::test

namespace dwell::test {
namespace {

// A program that presses keys and a button through a platform with the watcher, then dies
// without releasing them (as SIGKILL or a crash would end it). The user meanwhile holds a key
// of their own: the watcher releases what the program held and never the user's key.
TEST(X11Keyboard, TheWatcherReleasesWhatADeadProgramHeldAndNothingElse)
{
    Desktop desk;
    constexpr int kUsersKey = 37;  // left Control, held "on the real keyboard" by the test
    desk.session.run({"xdotool", "keydown", "Control_L"});

    const pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        std::string error;
        auto platform =
            createX11Platform(desk.session.display(), error, XSession::binDir() + "/deckguard");
        if (!platform)
            _exit(2);
        platform->keybd_event(vk::Shift, 0x2A, 0);
        platform->keybd_event(vkX, 0x2D, 0);
        platform->mouse_event(MOUSEEVENTF_LEFTDOWN);
        // Dies holding them: no destructor, no release of its own.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(program, &status, 0), program);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

    EXPECT_TRUE(waitFor([&] { return desk.session.keysDown().size() == 1; }))
        << desk.session.keysDown().size() << " keys down";
    EXPECT_EQ(desk.session.keysDown(), std::vector<int>{kUsersKey});
    EXPECT_TRUE(noButtonDown(desk));
    desk.session.run({"xdotool", "keyup", "Control_L"});
}

}  // namespace
}  // namespace dwell::test
