#include "keyboards/KNumPad.h"

namespace dwell {

namespace knumpad {

void activateAndSend(KeyboardPanel& panel, const KeyControl& control, ShapeButton&)
{
    panel.keys().ActivateWindowByTitle(panel.targetTitle());
    panel.keys().SendKeys(control.keys, true);
}

}  // namespace knumpad

// No web-site opener: the numeric pad has no WWW button.
TFormKNumPad::TFormKNumPad(const PanelContext& context, QWidget* parent)
    : KeyboardPanel(context, knumpad::kPlan, {}, parent)
{
}

}  // namespace dwell
