#pragma once
// TFormKNumPad, the numeric pad: the seventeen keys of a numeric keypad, the delay stepper
// with its "Delay Click Mode" box, the roll button and the close button, over a keypad plate
// drawn at run time. It keeps no latches and no lock state of its own.
//
// Its buttons are the data of KNumPadKeys.h; the panel has nothing else of its own.

#include "keyboards/KNumPadKeys.h"
#include "keyboards/KeyboardPanel.h"

namespace dwell {

class TFormKNumPad : public KeyboardPanel {
    Q_OBJECT
public:
    explicit TFormKNumPad(const PanelContext& context, QWidget* parent = nullptr);
};

}  // namespace dwell
