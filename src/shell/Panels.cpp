#include "shell/Panels.h"

#include "keyboards/KFullMain.h"
#include "kit/QtMessageSink.h"
#include "launchers/Kwww.h"
#include "settings/Settings.h"
#include "shell/Kmain.h"
#include "shell/about.h"

namespace dwell {

namespace {

using Kind = DwellPanel::WindowKind;

// A plain panel with its title, size, colour and place, for a panel still to come.
std::unique_ptr<DwellPanel> standIn(const char* title, QSize size, TColor formColor, Kind kind,
                                    QPoint position, Settings* settings)
{
    auto panel = std::make_unique<DwellPanel>(QString::fromUtf8(title), size, formColor, kind,
                                              settings);
    panel->move(position);
    return panel;
}

}  // namespace

Panels::Panels() = default;
Panels::~Panels() = default;

Settings* Panels::openSettings(const std::string& path)
{
    settings.push_back(std::make_unique<Settings>(path));
    return settings.back().get();
}

void Panels::showPanel(DwellPanel* panel)
{
    if (!panel)
        return;
    panel->show();
    panel->raise();
}

std::unique_ptr<Panels> createLauncher(Platform& platform, MessageSink& messages,
                                       const std::string& settingsPath)
{
    setErrorSink(&messages);
    auto p = std::make_unique<Panels>();
    p->Main = std::make_unique<TFormKMain>(platform, p->openSettings(settingsPath));
    return p;
}

void createOtherPanels(Panels& panels, Platform& platform, MessageSink& messages,
                       const std::string& settingsPath)
{
    Panels* p = &panels;
    // The full, typing and function keyboards open the web-site opener through this.
    auto showWebOpener = [p] { Panels::showPanel(p->WWW.get()); };
    (void)showWebOpener;
    (void)messages;
    const std::string& path = settingsPath;

    // KFull: the full keyboard.
    p->KFull = std::make_unique<TFormKFull>(platform, messages, showWebOpener, p->openSettings(path));
    p->KNumPad = standIn("FormKNumPad", {142, 238}, color::clSkyBlue, Kind::ToolNoFocus, {650, 228}, p->openSettings(path));
    p->KType = standIn("FormKtype", {715, 158}, color::clSkyBlue, Kind::ToolNoFocus, {38, 398}, p->openSettings(path));
    p->Kfunction = standIn("FormKfunction", {796, 110}, color::clInfoBk, Kind::ToolNoFocus, {-1, 462}, p->openSettings(path));
    // WWW: the web-site opener.
    p->WWW = std::make_unique<TFormWWW>(platform, p->openSettings(path));
    p->OpenApp = standIn("FormOpenApp", {641, 249}, color::clActiveCaption, Kind::TakesFocus, {125, 206}, p->openSettings(path));
    p->About = std::make_unique<TFormAbout>(p->openSettings(path));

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
    createOtherPanels(*p, platform, messages, settingsPath);
    return p;
}

}  // namespace dwell
