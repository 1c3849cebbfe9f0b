// clickdeck: the mouse-click panel, a program of its own next to tapdeck.

#include "clickdeck/Kmouse.h"
#include "delayclick/DwellBox.h"
#include "kit/AppStart.h"
#include "kit/SingleInstance.h"
#include "settings/Settings.h"

#include <QCoreApplication>

#include <memory>
#include <string>

int main(int argc, char* argv[])
{
    dwell::AppStart app(argc, argv, "clickdeck");
    if (!app.ok())
        return dwell::AppStart::kStartFailed;

    // One clickdeck: a second start (the launcher's Mouse, a menu entry) shows the running
    // one instead of adding a panel and a watcher.
    dwell::SingleInstance single(QStringLiteral("clickdeck"));
    if (single.handedToRunningCopy())
        return 0;

    const std::string settingsPath = dwell::Settings::defaultPath();
    app.setMessages(std::make_unique<dwell::DwellMessageSink>(app.platform(), settingsPath,
                                                              app.windowPolicy()));
    dwell::Settings settings(settingsPath);
    dwell::TFormMouse panel({app.platform(), app.messages(), settings, app.windowPolicy()});
    // Closing the panel ends the program; however it ends, the panel first lets up every
    // button it holds down (a pending drop), before the event loop is gone.
    QObject::connect(&panel, &dwell::TFormMouse::closed, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &panel, &dwell::TFormMouse::shutDown);
    single.onShowRequest = [&panel] {
        panel.show();
        panel.raise();
    };
    panel.show();

    return app.exec();
}
