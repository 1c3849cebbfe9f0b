#pragma once
// TFormAbout, the credits panel: an ordinary (not stay-on-top) window with a fading text
// and one "close" button that works by click only.

#include "kit/DwellPanel.h"

namespace dwell {

class FadingLabel;

class TFormAbout : public DwellPanel {
    Q_OBJECT
public:
    static constexpr QSize kClientSize{170, 222};
    static constexpr QPoint kPosition{260, 182};

    explicit TFormAbout(Settings* settings = nullptr, QWidget* parent = nullptr);

    FadingLabel* fadingLabel() const { return m_label; }
    // The credits have no delay click: a show reads nothing from the settings file.
    void FormShow() override {}
    // Hides the panel; the launcher can show it again.
    void BtnAboutClick();

private:
    FadingLabel* m_label;
};

}  // namespace dwell
