#pragma once
// Where a program's panels, boxes and dialogs go when they are shown or rolled: the rule of
// kit/Placement.h, applied to the program's windows as Qt shows them, with the other
// program's windows learnt from the display server.
//
// Installed once per program, as an event filter of the application: a panel (ChromePanel)
// that is shown or asks to be placed (setHome, placeAgain) goes to its home or the place the
// rule finds, unless the user has dragged it; a dialog of Qt's own (the file chooser) is
// placed beside the open keyboard, as the panels of role BesideKeyboard are. Each window
// shown tells the display server where its controls are, so that the other program avoids
// them too. Everything is in Qt's logical pixels; the display server's pixels are converted
// by the device pixel ratio.
//
// The windows another window must not cover: every visible window of both programs but the
// ones it blocks while it is open (a modal dialog's parent, whose controls do not act then).
// A window's controls are the kit's controls, every widget that takes the focus (fields,
// buttons, lists), and the widgets marked with markAsControl.

#include "kit/Placement.h"
#include "platform/PanelWindows.h"

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace dwell {

class PanelPlacement : public QObject {
    Q_OBJECT
public:
    // windows: the suite's windows on the display server; may be null, and then only this
    // program's own windows count. program: the name its log lines start with.
    PanelPlacement(std::unique_ptr<PanelWindows> windows, std::string program);
    ~PanelPlacement() override;

    // Places one of this program's windows now, from its home. beneath: the window stays
    // below the others where it is (placed again while it shows).
    void place(QWidget* window, bool beneath = false);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Seen;
    Seen look(const QWidget* window) const;
    QRect homeOf(QWidget* window, QSize frameSize, const Seen& seen) const;
    QMargins marginsOf(const QWidget* window, bool& guessed);
    void publish(QWidget* window);
    void publishSoon(QWidget* window);
    void publishPending();

    std::unique_ptr<PanelWindows> m_windows;
    std::string m_program;
    // The frame a window manager puts around a decorated window, once one has been seen.
    std::optional<QMargins> m_knownMargins;
    // Windows placed before their frame was known, with the frame that was guessed.
    std::vector<std::pair<QPointer<QWidget>, QMargins>> m_guessed;
    std::vector<QPointer<QWidget>> m_toPublish;
};

// The controls of a window, in its own coordinates, cut to what lies inside it.
std::vector<QRect> controlRects(const QWidget* window);
// Counts a widget that neither is a kit control nor takes the focus as a control: something
// the user must be able to see, as the mouse panel's status.
void markAsControl(QWidget* widget);

}  // namespace dwell
