// tapdeck: the launcher, the four keyboards, the application launcher, the web-site opener
// and the credits panel.

#include "kit/QtMessageSink.h"
#include "platform/Platform.h"
#include "platform/x11/X11Platform.h"
#include "settings/Settings.h"
#include "shell/Kmain.h"
#include "shell/Panels.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kOtherPanelsLatestMs = 1000;

int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    // Only async-signal-safe work here: the event loop reads the pipe and quits.
    [[maybe_unused]] ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

// SIGTERM, SIGINT and SIGHUP end the event loop normally, so that the keys and buttons
// still held are released before the program goes.
bool installSignalHandlers()
{
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &action, nullptr);
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    std::string error;
    std::unique_ptr<dwell::Platform> platform = dwell::createX11Platform(error);
    if (!platform) {
        std::fprintf(stderr, "tapdeck: %s\n", error.c_str());
        return 1;
    }

    QApplication app(argc, argv);
    // Not the display name: Qt would append it to every panel's window title.
    QApplication::setApplicationName(QStringLiteral("Dwellpad"));
    // The panels are tool windows and message boxes come and go; only Exit (or closing the
    // launcher) ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    std::unique_ptr<QSocketNotifier> signalNotifier;
    if (installSignalHandlers()) {
        signalNotifier = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
        QObject::connect(signalNotifier.get(), &QSocketNotifier::activated, [] {
            char buffer[16];
            while (::read(g_signalPipe[0], buffer, sizeof buffer) > 0) {
            }
            QCoreApplication::exit(0);
        });
    }

    dwell::QtMessageSink messages;
    const std::string settingsPath = dwell::Settings::defaultPath();
    // The launcher paints first; the other panels follow right after, in their order.
    auto panels = dwell::createLauncher(*platform, messages, settingsPath);
    bool othersCreated = false;
    auto createOthers = [&] {
        if (othersCreated)
            return;
        othersCreated = true;
        dwell::createOtherPanels(*panels, *platform, messages, settingsPath);
    };
    QObject::connect(panels->Main.get(), &dwell::TFormKMain::firstPainted, createOthers);
    // Should the launcher never be painted (not exposed), the panels still come.
    QTimer::singleShot(kOtherPanelsLatestMs, createOthers);
    panels->Main->show();

    const int result = app.exec();

    // Nothing may stay pressed once the program is gone: latched modifiers, a key mid-tap.
    platform->ReleaseAllHeld();
    panels.reset();
    return result;
}
