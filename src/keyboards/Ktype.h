#pragma once
// TFormKType, the typing keyboard: the 48 character keys with US and Thai legends, Space,
// Enter, Backspace, Tab, Caps Lock, one Shift, Ctrl and Alt with latches of its own, the
// editing keys, Copy, Cut and Paste, EN/TH, WWW, the delay stepper with its click-only
// "Delay Click" box, the roll button and the close button.
//
// Its buttons are the data of KTypeKeys.h; what is its own is the input language: it asks
// for US English once, when it is created at program start, and EN/TH then asks for Thai
// and US English by turns, by the name it last asked for, whatever language is active.

#include "keyboards/KTypeKeys.h"
#include "keyboards/KeyboardPanel.h"

namespace dwell {

class TFormKType : public KeyboardPanel {
    Q_OBJECT
public:
    // showWebOpener shows the web-site opener (the WWW button).
    TFormKType(const PanelContext& context, std::function<void()> showWebOpener,
               QWidget* parent = nullptr);

    // "En" after creation; flips at each EN/TH; a show leaves it alone.
    const std::string& LanguageCode() const { return language(); }
};

}  // namespace dwell
