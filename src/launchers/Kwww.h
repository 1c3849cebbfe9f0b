#pragma once
// TFormWWW, the web-site opener: four address lines that the user types into (with an
// on-screen keyboard or a real one), saves to the settings file, and opens with the
// desktop's default handler by their "Go" buttons.
//
// Unlike the keyboards this panel takes the keyboard focus: its fields are typed into.
// Its delay click is always on (no "Delay Click Mode" box, no stepper).

#include "delayclick/DwellPanel.h"

#include <array>

class QLineEdit;

namespace dwell {

class TFormWWW : public DwellPanel {
    Q_OBJECT
public:
    explicit TFormWWW(const PanelContext& context, QWidget* parent = nullptr);

    // Reloads the four lines from the file (unsaved edits are dropped) and DelaySeconds.
    void FormShow() override;

    // Edit1 ... Edit4 as edit(1) ... edit(4).
    QLineEdit* edit(int line) const { return m_edits.at(line - 1); }

    // The saved addresses, [www] "1" ... "4".
    static constexpr const char* kKeys[4] = {"1", "2", "3", "4"};

private:
    void BtnSaveClick();
    void go(int line);

    std::array<QLineEdit*, 4> m_edits{};
};

}  // namespace dwell
