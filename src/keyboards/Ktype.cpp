#include "keyboards/Ktype.h"

namespace dwell {

TFormKType::TFormKType(const PanelContext& context, std::function<void()> showWebOpener,
                       QWidget* parent)
    : KeyboardPanel(context, ktype::kPlan, std::move(showWebOpener), parent)
{
    // FormCreate: the program starts in US English, whether or not this panel is ever
    // shown, and loads the layout when the desktop lacks it.
    setLanguage("En");
    SelectKeyboardLayout(platform(), "En");
}

}  // namespace dwell
