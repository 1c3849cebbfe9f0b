#pragma once
// TFormAbout, the credits panel: a window at the ordinary level (not stay-on-top) and, like
// every panel of the program, without a taskbar entry of its own, with a fading text
// and one "close" button that works by click only: it has no delay click, so a show reads
// nothing from the settings file.

#include "kit/ChromePanel.h"

namespace dwell {

class FadingLabel;

class TFormAbout : public ChromePanel {
    Q_OBJECT
public:
    static constexpr QSize kClientSize{170, 222};
    static constexpr QPoint kPosition{260, 182};

    explicit TFormAbout(const PanelContext& context, QWidget* parent = nullptr);

    FadingLabel* fadingLabel() const { return m_label; }
    // Hides the panel; the launcher can show it again.
    void BtnAboutClick();

private:
    FadingLabel* m_label;
};

}  // namespace dwell
