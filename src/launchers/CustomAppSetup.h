#pragma once
// The setup of the application launcher's four custom slots ("Custom Application : Setup"):
// for each slot a name (the caption of its button) and a command line, typed in or picked
// with the file chooser. OK writes the eight keys of [openprogram] in their order; Cancel
// writes nothing.
//
// Its buttons work by a click and by resting the pointer on them, like every panel's. It is
// modal to the launcher alone: the on-screen keyboards go on working, since its fields are
// typed into with them. It takes the keyboard focus for that reason.

#include "delayclick/DwellPanel.h"
#include "launchers/OpenAppChooser.h"

#include <array>
#include <functional>
#include <string>

class QLineEdit;

namespace dwell {

class CustomAppSetup : private OwnMessages, public DwellPanel {
public:
    // parent: the launcher, the one window the setup is modal to.
    CustomAppSetup(const PanelContext& context, QWidget* parent);

    // Fills the eight fields from the file and takes the focus for the first name.
    void FormShow() override;

    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    // Runs whenever the setup is hidden; saved tells whether OK wrote the slots.
    std::function<void(bool saved)> onClosed;

    // Slot 1 ... 4.
    QLineEdit* nameEdit(int slot) const { return m_names.at(slot - 1); }
    QLineEdit* fileEdit(int slot) const { return m_files.at(slot - 1); }

    // The caption a slot gets: its name, else the name of the program its command starts,
    // else "none" for a slot that starts nothing.
    static std::string captionFor(const std::string& name, const std::string& command);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void BtnOKClick();
    void pickFile(int slot);

    std::array<QLineEdit*, 4> m_names{};
    std::array<QLineEdit*, 4> m_files{};
    FileChooser m_chooser = chooseProgramFile;
    bool m_saved = false;
};

}  // namespace dwell
