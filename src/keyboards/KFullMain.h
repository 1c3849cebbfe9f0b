#pragma once
// TFormKFull, the full keyboard: an Esc and function-key row, 48 character keys with US and
// Thai legends, the editing block, arrows, a numeric keypad, sticky modifiers, EN/TH, the
// delay stepper with its "Delay Click Mode" box, the roll button and the close button.
//
// Its buttons are the data of KFullKeys.h; what is its own is the input language: it asks
// for US English when it is created and at every show, and EN/TH steps to the next
// language by the letter it last asked for.

#include "keyboards/KFullKeys.h"
#include "keyboards/KeyboardPanel.h"

namespace dwell {

class TFormKFull : public KeyboardPanel {
    Q_OBJECT
public:
    // showWebOpener shows the web-site opener (the WWW button).
    TFormKFull(const PanelContext& context, std::function<void()> showWebOpener,
               QWidget* parent = nullptr);

    void FormShow() override;

    // "E" after creation and after every show; flips at each EN/TH.
    const std::string& LanguageLetter() const { return language(); }

private:
    void askForUsEnglish();
};

}  // namespace dwell
