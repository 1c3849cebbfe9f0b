#pragma once
// Every panel of tapdeck, created hidden in the program's fixed order and kept for the
// life of the program. Each panel has a settings object of its own on the same file. The
// launcher finds the panels it shows and closes here.

#include "kit/ChromePanel.h"
#include "kit/PanelContext.h"

#include <memory>
#include <string>
#include <vector>

namespace dwell {

class MessageSink;
class Platform;
class Settings;
class TFormAbout;
class TFormKMain;
class WordPrediction;

struct Panels {
    Panels(Platform& platform, MessageSink& messages, std::string settingsPath,
           const WindowPolicy& windows);
    ~Panels();
    Panels(const Panels&) = delete;
    Panels& operator=(const Panels&) = delete;

    // A context for one more panel, with a settings object of its own, owned here.
    PanelContext newContext();

    Platform& platform;
    MessageSink& messages;
    const std::string settingsPath;
    const WindowPolicy windows;
    // Declared before the panels so that they outlive the panels that use them.
    std::vector<std::unique_ptr<Settings>> settings;
    // Word prediction, shared by the full and the typing keyboard.
    std::unique_ptr<WordPrediction> prediction;
    std::unique_ptr<TFormKMain> Main;
    std::unique_ptr<ChromePanel> KFull;
    std::unique_ptr<ChromePanel> KNumPad;
    std::unique_ptr<ChromePanel> KType;
    std::unique_ptr<ChromePanel> Kfunction;
    std::unique_ptr<ChromePanel> WWW;
    std::unique_ptr<ChromePanel> OpenApp;
    std::unique_ptr<TFormAbout> About;
};

// Creates all panels hidden: Main, KFull, KNumPad, KType, Kfunction, WWW, OpenApp, About.
// windows: the platform's window policy (a test's panels are ordinary managed ones).
std::unique_ptr<Panels> createPanels(Platform& platform, MessageSink& messages,
                                     const std::string& settingsPath,
                                     const WindowPolicy& windows = {});

// The same in two steps, so that the launcher can paint before the other panels exist:
// first the launcher alone, then the others in their order, handed to the launcher.
std::unique_ptr<Panels> createLauncher(Platform& platform, MessageSink& messages,
                                       const std::string& settingsPath,
                                       const WindowPolicy& windows = {});
void createOtherPanels(Panels& panels);

}  // namespace dwell
