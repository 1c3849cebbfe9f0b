#pragma once
// TFormKFull, the full keyboard: an Esc and function-key row, 48 character keys with US and
// Thai legends, the editing block, arrows, a numeric keypad, sticky modifiers, EN/TH, the
// delay stepper with its "Delay Click Mode" box, the roll button and the close button.
//
// The panel never takes the keyboard focus, so every key goes to the application the user
// is typing into. Its buttons come from the tables of KFullKeys.h.

#include "keyboards/KFullKeys.h"
#include "keys/DirectKeys.h"
#include "keys/keysend.h"
#include "kit/DwellPanel.h"

#include <functional>
#include <string>

namespace dwell {

class FadingLabel;
class MessageSink;
class Platform;

class TFormKFull : public DwellPanel {
    Q_OBJECT
public:
    // showWebOpener shows the web-site opener (the WWW button). settings: see DwellPanel.
    TFormKFull(Platform& platform, MessageSink& messages, std::function<void()> showWebOpener,
               Settings* settings = nullptr, QWidget* parent = nullptr);

    void FormShow() override;

    // "E" after creation and after every show; flips at each EN/TH.
    const std::string& LanguageLetter() const { return m_languageLetter; }
    const Latches& latches() const { return m_latches; }
    FadingLabel* labelHead() const { return m_labelHead; }

private:
    void addControl(const kfull::Control& control, ShapeButton* button);
    void act(const kfull::Control& control, ShapeButton* button);
    void languageToggle();
    void rollToggle();

    Platform& m_platform;
    KeySender m_keys;
    std::function<void()> m_showWebOpener;
    Latches m_latches;
    std::string m_languageLetter = "E";
    // The window ReturnFocusToTarget brings back before a clicked key. Nothing sets it: the
    // panel never takes the focus, so the focus is already where the key must go.
    std::string m_targetTitle;
    FadingLabel* m_labelHead = nullptr;
};

}  // namespace dwell
