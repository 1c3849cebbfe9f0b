#include "shell/Panels.h"

#include "keyboards/KFullMain.h"
#include "keyboards/Kfunction.h"
#include "launchers/Kwww.h"
#include "launchers/OpenApp.h"
#include "settings/Settings.h"
#include "shell/Kmain.h"
#include "shell/about.h"

namespace dwell {

namespace {

using Kind = ChromePanel::WindowKind;

// A plain panel with its title, size, colour and place, for a panel still to come.
std::unique_ptr<ChromePanel> standIn(const PanelContext& context, const char* title, QSize size,
                                 TColor formColor, Kind kind, QPoint position)
{
    auto panel = std::make_unique<DwellPanel>(context, QString::fromUtf8(title), size, formColor,
                                              kind);
    panel->move(position);
    return panel;
}

}  // namespace

Panels::Panels(Platform& platform, MessageSink& messages, std::string settingsPath)
    : platform(platform), messages(messages), settingsPath(std::move(settingsPath))
{
}

Panels::~Panels() = default;

PanelContext Panels::newContext()
{
    settings.push_back(std::make_unique<Settings>(settingsPath));
    return {platform, messages, *settings.back()};
}

std::unique_ptr<Panels> createLauncher(Platform& platform, MessageSink& messages,
                                       const std::string& settingsPath)
{
    auto p = std::make_unique<Panels>(platform, messages, settingsPath);
    p->Main = std::make_unique<TFormKMain>(p->newContext());
    return p;
}

void createOtherPanels(Panels& panels)
{
    Panels* p = &panels;
    // The full, typing and function keyboards open the web-site opener through this.
    auto showWebOpener = [p] { showPanel(p->WWW.get()); };

    p->KFull = std::make_unique<TFormKFull>(p->newContext(), showWebOpener);
    p->KNumPad = standIn(p->newContext(), "FormKNumPad", {142, 238}, color::clSkyBlue, Kind::ToolNoFocus, {650, 228});
    p->KType = standIn(p->newContext(), "FormKtype", {715, 158}, color::clSkyBlue, Kind::ToolNoFocus, {38, 398});
    p->Kfunction = std::make_unique<TFormKfunction>(p->newContext(), showWebOpener);
    p->WWW = std::make_unique<TFormWWW>(p->newContext());
    p->OpenApp = std::make_unique<TFormOpenApp>(p->newContext());
    p->About = std::make_unique<TFormAbout>(p->newContext());

    LauncherTargets targets;
    targets.KFull = p->KFull.get();
    targets.KNumPad = p->KNumPad.get();
    targets.KType = p->KType.get();
    targets.Kfunction = p->Kfunction.get();
    targets.WWW = p->WWW.get();
    targets.OpenApp = p->OpenApp.get();
    targets.About = p->About.get();
    p->Main->setTargets(targets);
}

std::unique_ptr<Panels> createPanels(Platform& platform, MessageSink& messages,
                                     const std::string& settingsPath)
{
    auto p = createLauncher(platform, messages, settingsPath);
    createOtherPanels(*p);
    return p;
}

}  // namespace dwell
