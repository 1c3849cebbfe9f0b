#pragma once
// TFormOpenApp, the application launcher: twelve picture buttons for common programs,
// accessories and card games, four slots of the user's own, and an "Other Application"
// line where any command line can be typed or picked with a file chooser.
//
// Every program button starts the command line of its key in [openprogram], read at the
// moment it acts, so an edit of the file counts at once; the panel itself knows no command
// line. Programs start without a shell. A button whose key holds no command line, and a
// program that cannot be started, say so in the error box. The panel takes the keyboard
// focus, since its line is typed into with the on-screen keyboards; its delay click is
// always on.

#include "delayclick/DwellPanel.h"
#include "launchers/CustomAppSetup.h"
#include "launchers/OpenAppChooser.h"

#include <array>
#include <optional>
#include <string>

class QLineEdit;

namespace dwell {

class TFormOpenApp : private OwnMessages, public DwellPanel {
public:
    explicit TFormOpenApp(const PanelContext& context, QWidget* parent = nullptr);
    ~TFormOpenApp() override;

    // Re-reads DelaySeconds and the four custom captions; takes the focus.
    void FormShow() override;

    // The "Other Application" line.
    QLineEdit* edit() const { return m_edit; }
    // The custom-application setup, hidden until a "..." of a slot opens it.
    CustomAppSetup* setup() const { return m_setup; }
    // The chooser of every "..." of the panel and of its setup (tests give their own).
    void setFileChooser(FileChooser chooser);

private:
    // Starts the command line of key; what names the button in the box when it has none.
    void startFromKey(const char* key, const char* what);
    void openOther();
    void pickFile();
    void openSetup();
    void setupClosed(bool saved);
    void refreshCaptions();

    QLineEdit* m_edit = nullptr;
    std::array<ShapeButton*, 4> m_customButtons{};
    CustomAppSetup* m_setup = nullptr;
    // Open while the setup is: the panel's delay clicks wait, the keyboards' do not.
    std::optional<MessageSink::ModalScope> m_setupOpen;
    FileChooser m_chooser = chooseProgramFile;
};

}  // namespace dwell
