#pragma once
// The start and the end that tapdeck and clickdeck share: the log (DWELLPAD_DEBUG,
// --verbose), the platform of the desktop and its window policy, the Qt application named
// "Dwellpad", the message boxes the program hands it, SIGTERM / SIGINT / SIGHUP ending
// the event loop through a self-pipe, and nothing left held when the program ends.

#include "platform/WindowPolicy.h"

#include <memory>
#include <string>
#include <vector>

class QApplication;
class QSocketNotifier;

namespace dwell {

class MessageSink;
class PanelPlacement;
class Platform;
class UnguardedNotice;

class AppStart {
public:
    // program: the name printed before a start-up error ("tapdeck: ...").
    AppStart(int& argc, char** argv, const char* program);
    ~AppStart();
    AppStart(const AppStart&) = delete;
    AppStart& operator=(const AppStart&) = delete;

    // False when the desktop cannot be used (no display, or no way to send keys to it): the
    // reason is printed on standard error and the program should end with exitCode().
    bool ok() const { return m_platform != nullptr; }
    static constexpr int kStartFailed = 1;

    Platform& platform() { return *m_platform; }
    // How the desktop wants the panels shown (for their PanelContext).
    const WindowPolicy& windowPolicy() const { return m_windows; }
    // The program's boxes: set once the application exists (the boxes are panels). From then
    // on a key-release watcher that is gone for good is told in one of them.
    void setMessages(std::unique_ptr<MessageSink> messages);
    MessageSink& messages() { return *m_messages; }

    // Runs the event loop until the program quits or a signal ends it, then releases every
    // key and button the program still holds.
    int exec();

private:
    std::unique_ptr<Platform> m_platform;
    WindowPolicy m_windows;
    // The command line Qt is given (the program's, then -platform): it must outlive Qt.
    int m_argc = 0;
    std::vector<char*> m_argv;
    std::string m_qtPlatform;
    std::unique_ptr<QApplication> m_app;
    // Places every panel, box and dialog the program shows (kit/PanelPlacement.h).
    std::unique_ptr<PanelPlacement> m_placement;
    std::unique_ptr<MessageSink> m_messages;
    std::unique_ptr<UnguardedNotice> m_unguarded;  // goes before the boxes it shows in
    std::unique_ptr<QSocketNotifier> m_signalNotifier;
};

}  // namespace dwell
