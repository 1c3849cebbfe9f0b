#include "shell/Panels.h"

#include "keyboards/KFullMain.h"
#include "keyboards/KNumPad.h"
#include "keyboards/Kfunction.h"
#include "keyboards/Ktype.h"
#include "keyboards/WordPrediction.h"
#include "launchers/Kwww.h"
#include "launchers/OpenApp.h"
#include "settings/Settings.h"
#include "shell/Kmain.h"
#include "shell/about.h"

namespace dwell {

Panels::Panels(Platform& platform, MessageSink& messages, std::string settingsPath,
               const WindowPolicy& windows)
    : platform(platform),
      messages(messages),
      settingsPath(std::move(settingsPath)),
      windows(windows)
{
}

Panels::~Panels() = default;

PanelContext Panels::newContext()
{
    settings.push_back(std::make_unique<Settings>(settingsPath));
    return {platform, messages, *settings.back(), windows};
}

std::unique_ptr<Panels> createLauncher(Platform& platform, MessageSink& messages,
                                       const std::string& settingsPath, const WindowPolicy& windows)
{
    auto p = std::make_unique<Panels>(platform, messages, settingsPath, windows);
    p->Main = std::make_unique<TFormKMain>(p->newContext(), *p);
    return p;
}

void createOtherPanels(Panels& panels)
{
    Panels* p = &panels;
    // The full, typing and function keyboards open the web-site opener through this.
    auto showWebOpener = [p] { showPanel(p->WWW.get()); };

    p->prediction =
        std::make_unique<WordPrediction>(p->platform, LearnedFolder(LearnedFolder::defaultPath()));
    auto kfull = std::make_unique<TFormKFull>(p->newContext(), showWebOpener);
    kfull->enablePrediction(*p->prediction);
    p->KFull = std::move(kfull);
    p->KNumPad = std::make_unique<TFormKNumPad>(p->newContext());
    auto ktype = std::make_unique<TFormKType>(p->newContext(), showWebOpener);
    ktype->enablePrediction(*p->prediction);
    p->KType = std::move(ktype);
    p->Kfunction = std::make_unique<TFormKfunction>(p->newContext(), showWebOpener);
    p->WWW = std::make_unique<TFormWWW>(p->newContext());
    p->OpenApp = std::make_unique<TFormOpenApp>(p->newContext());
    p->About = std::make_unique<TFormAbout>(p->newContext());

    p->Main->otherPanelsCreated();
}

std::unique_ptr<Panels> createPanels(Platform& platform, MessageSink& messages,
                                     const std::string& settingsPath, const WindowPolicy& windows)
{
    auto p = createLauncher(platform, messages, settingsPath, windows);
    createOtherPanels(*p);
    return p;
}

}  // namespace dwell
