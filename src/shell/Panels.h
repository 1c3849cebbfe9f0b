#pragma once
// Every panel of tapdeck, created hidden in the program's fixed order and kept for the
// life of the program. Each panel that reads the settings file has a settings object of its
// own on the same file.

#include <memory>
#include <string>
#include <vector>

namespace dwell {

class DwellPanel;
class MessageSink;
class Platform;
class Settings;
class TFormAbout;
class TFormKMain;

struct Panels {
    Panels();
    ~Panels();
    Panels(const Panels&) = delete;
    Panels& operator=(const Panels&) = delete;

    // Declared first so that they outlive the panels that use them.
    std::vector<std::unique_ptr<Settings>> settings;
    std::unique_ptr<TFormKMain> Main;
    std::unique_ptr<DwellPanel> KFull;
    std::unique_ptr<DwellPanel> KNumPad;
    std::unique_ptr<DwellPanel> KType;
    std::unique_ptr<DwellPanel> Kfunction;
    std::unique_ptr<DwellPanel> WWW;
    std::unique_ptr<DwellPanel> OpenApp;
    std::unique_ptr<TFormAbout> About;

    // A new settings object on path, owned here.
    Settings* openSettings(const std::string& path);
    // Shows a panel (or raises it when it is already showing).
    static void showPanel(DwellPanel* panel);
};

// Creates all panels hidden: Main, KFull, KNumPad, KType, Kfunction, WWW, OpenApp, About.
// messages also receives the program's error boxes.
std::unique_ptr<Panels> createPanels(Platform& platform, MessageSink& messages,
                                     const std::string& settingsPath);

// The same in two steps, so that the launcher can paint before the other panels exist:
// first the launcher alone, then the others in their order, handed to the launcher.
std::unique_ptr<Panels> createLauncher(Platform& platform, MessageSink& messages,
                                       const std::string& settingsPath);
void createOtherPanels(Panels& panels, Platform& platform, MessageSink& messages,
                       const std::string& settingsPath);

}  // namespace dwell
