#include "keyboards/KFullMain.h"

namespace dwell {

TFormKFull::TFormKFull(const PanelContext& context, std::function<void()> showWebOpener,
                       QWidget* parent)
    : KeyboardPanel(context, kfull::kPlan, std::move(showWebOpener), parent)
{
    // FormCreate: the panel starts in US English.
    askForUsEnglish();
}

void TFormKFull::FormShow()
{
    KeyboardPanel::FormShow();
    askForUsEnglish();
}

void TFormKFull::askForUsEnglish()
{
    SwitchKeyboardLayout(platform(), 'E');
    setLanguage("E");
}

}  // namespace dwell
