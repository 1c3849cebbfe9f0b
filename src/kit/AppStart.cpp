#include "kit/AppStart.h"

#include "base/Log.h"
#include "base/Messages.h"

#include "kit/Accessibility.h"
#include "kit/CommandLineOptions.h"
#include "kit/PanelPlacement.h"
#include "kit/SessionBus.h"
#include "kit/UnguardedNotice.h"
#include "kit/DisplayScale.h"
#include "platform/Platform.h"
#include "platform/factory/PlatformFactory.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QSocketNotifier>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace dwell {

namespace {

// How long the start waits for the session bus before the first panel is shown (see
// SessionBus.h): far above what a bus that works takes, and short enough that a hung one
// costs the start no more than half a second.
constexpr std::chrono::milliseconds kSessionBusAtStart{500};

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
    if (g_signalPipe[0] < 0 && ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &action, nullptr);
    return true;
}

// Variables that Qt reads once, while the application is made, set for that moment only
// and then put back as they were: the programs the launcher starts must not inherit them.
class StartEnvironment {
public:
    void set(const char* name, const std::string& value)
    {
        const char* old = std::getenv(name);
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name, value.c_str(), 1);
    }
    void restore()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                ::setenv(it->first, it->second->c_str(), 1);
            else
                ::unsetenv(it->first);
        }
        m_saved.clear();
    }
    ~StartEnvironment() { restore(); }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
};

}  // namespace

AppStart::AppStart(int& argc, char** argv, const char* program)
{
    // --help and --version answer before anything needs a display.
    if (const auto answer = commandLineAnswer(argc, argv, program)) {
        std::fputs(answer->c_str(), stdout);
        std::exit(std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : kStartFailed);
    }
    log::enableDebugFromEnvironment();
    if (commandLineAsksForVerbose(argc, argv))
        log::enableDebug("1");
    PlatformStart started = createPlatform();
    if (!started.platform) {
        std::fprintf(stderr, "%s: %s\n", program, started.error.c_str());
        return;
    }
    m_platform = std::move(started.platform);
    m_windows = started.windows;
    // The Qt platform goes to Qt as an argument, not through QT_QPA_PLATFORM: the programs
    // that the launcher starts get the environment the user started this one with.
    m_argv.assign(argv, argv + argc);
    m_qtPlatform = m_windows.qtPlatform;
    m_argv.push_back(const_cast<char*>("-platform"));
    m_argv.push_back(m_qtPlatform.data());
    m_argv.push_back(nullptr);
    m_argc = argc + 2;
    StartEnvironment environment;
    const DisplayScale scale = readDisplayScale(Settings(Settings::defaultPath()));
    if (!scale.problem.empty())
        std::fprintf(stderr, "%s: %s\n", program, scale.problem.c_str());
    if (const auto factor = qtScaleFactorFor(scale.factor, std::getenv("QT_SCALE_FACTOR")))
        environment.set("QT_SCALE_FACTOR", *factor);
    // Without shared memory Qt sends each repaint to the X server with the pixels, and
    // needs no round trip to learn whether the server has finished reading the last one:
    // with it, every step of a fading title waited for the server.
    if (!std::getenv("QT_XCB_NO_MITSHM"))
        environment.set("QT_XCB_NO_MITSHM", "1");
    SessionBusCheck sessionBus(*m_platform);
    m_app = std::make_unique<QApplication>(m_argc, m_argv.data());
    environment.restore();
    // Not the display name: Qt would append it to every panel's window title.
    QApplication::setApplicationName(QStringLiteral("Dwellpad"));
    // The panels are tool windows and message boxes come and go; only the program's own
    // exit ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    sessionBus.settle(kSessionBusAtStart);
    installAccessibility();
    // The panels are X windows (under XWayland in a Wayland session): the X server tells
    // where the other program's panels are.
    const auto* x11 = m_app->nativeInterface<QNativeInterface::QX11Application>();
    std::unique_ptr<PanelWindows> panelWindows = createPanelWindows(x11 ? x11->display() : nullptr);
    if (!panelWindows)
        log::warning(log::Category::Panels, "no X display to learn the other program's panels "
                                            "from: the panels are placed by this program's own");
    m_placement = std::make_unique<PanelPlacement>(std::move(panelWindows), program);

    if (installSignalHandlers()) {
        m_signalNotifier =
            std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
        QObject::connect(m_signalNotifier.get(), &QSocketNotifier::activated, [] {
            char buffer[16];
            while (::read(g_signalPipe[0], buffer, sizeof buffer) > 0) {}
            QCoreApplication::exit(0);
        });
    }
}

void AppStart::setMessages(std::unique_ptr<MessageSink> messages)
{
    m_unguarded.reset();
    m_messages = std::move(messages);
    m_unguarded = std::make_unique<UnguardedNotice>(*m_platform, *m_messages);
}

AppStart::~AppStart()
{
    m_unguarded.reset();
    if (m_platform)
        m_platform->ReleaseAllHeld();
}

int AppStart::exec()
{
    const int result = QApplication::exec();
    // Nothing may stay pressed once the program is gone: latched modifiers, a key mid-tap,
    // the button of a drag.
    m_platform->ReleaseAllHeld();
    return result;
}

}  // namespace dwell
