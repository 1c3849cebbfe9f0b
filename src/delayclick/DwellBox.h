#pragma once
// The programs' own message box, for people who can only rest the pointer: its buttons act
// by a click and by resting on them with the panels' delay and colours, it stays above every
// panel and never takes the keyboard focus when it appears (a user who clicks into it may
// answer with Enter and Esc). While it is open only its own buttons act. Screen readers read
// it as a dialog: its title, its text and push buttons named by their captions.

#include "delayclick/DwellPanel.h"
#include "base/Messages.h"
#include "settings/Settings.h"

#include <functional>
#include <memory>
#include <string>

class QLabel;

namespace dwell {

class DwellBox : public DwellPanel {
    Q_OBJECT
public:
    DwellBox(const PanelContext& context, MessageSink::Box kind, const QString& caption,
             const QString& text);

    QLabel* textLabel() const { return m_text; }
    // OK always; Cancel only for a question (nullptr otherwise).
    ShapeButton* okButton() const { return m_ok; }
    ShapeButton* cancelButton() const { return m_cancel; }
    // The button that Enter presses: Cancel for a question, OK otherwise.
    ShapeButton* defaultButton() const { return m_cancel ? m_cancel : m_ok; }

    // Where a box of this size first goes: the middle of the screen the pointer is on.
    static QPoint firstPlace(QSize boxSize);
    // Where the OK or the Cancel button lies in a box of this size (client coordinates).
    static QRect buttonRect(bool ok, bool question, QSize boxSize);

    // Called once, with true for OK, when the box is answered (a button, Enter, Esc, or the
    // window manager's close, which counts as Cancel).
    std::function<void(bool ok)> onAnswer;

protected:
    bool actsWhileABoxIsOpen() const override { return true; }
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void answer(bool ok);

    QLabel* m_text = nullptr;
    ShapeButton* m_ok = nullptr;
    ShapeButton* m_cancel = nullptr;
    bool m_answered = false;
};

// Shows every box of a program as a DwellBox, one at a time, and waits for its answer. Each
// box's caption and text also go to standard error, the programs' log.
class DwellMessageSink : public MessageSink {
public:
    DwellMessageSink(Platform& platform, const std::string& settingsPath,
                     const WindowPolicy& windows = {});

    // The box open now; nullptr when none is (for tests).
    DwellBox* openBox() const { return m_open; }

protected:
    bool present(Box kind, const std::string& caption, const std::string& text) override;

private:
    Platform& m_platform;
    Settings m_settings;
    WindowPolicy m_windows;
    DwellBox* m_open = nullptr;
};

}  // namespace dwell
