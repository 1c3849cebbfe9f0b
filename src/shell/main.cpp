// tapdeck: the launcher, the four keyboards, the application launcher, the web-site opener
// and the credits panel.

#include "delayclick/DwellBox.h"
#include "kit/AppStart.h"
#include "settings/Settings.h"
#include "shell/Kmain.h"
#include "shell/Panels.h"

#include <QTimer>

#include <memory>
#include <string>

namespace {
constexpr int kOtherPanelsLatestMs = 1000;
}

int main(int argc, char* argv[])
{
    dwell::AppStart app(argc, argv, "tapdeck");
    if (!app.ok())
        return dwell::AppStart::kStartFailed;

    const std::string settingsPath = dwell::Settings::defaultPath();
    app.setMessages(std::make_unique<dwell::DwellMessageSink>(app.platform(), settingsPath,
                                                              app.windowPolicy()));
    // The launcher paints first; the other panels follow right after, in their order.
    auto panels =
        dwell::createLauncher(app.platform(), app.messages(), settingsPath, app.windowPolicy());
    bool othersCreated = false;
    auto createOthers = [&] {
        if (othersCreated)
            return;
        othersCreated = true;
        dwell::createOtherPanels(*panels);
    };
    QObject::connect(panels->Main.get(), &dwell::TFormKMain::firstPainted, createOthers);
    panels->Main->setTargetsMaker(createOthers);
    // Should the launcher never be painted (not exposed), the panels still come.
    QTimer::singleShot(kOtherPanelsLatestMs, createOthers);
    panels->Main->show();

    return app.exec();
}
