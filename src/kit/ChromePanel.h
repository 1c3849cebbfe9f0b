#pragma once
// The chrome every panel of both programs shares: a borderless window of one of three kinds,
// a raised bevel filling it, the panel font and colour, the drag rule (a press on an empty
// spot moves the panel), and the guard that shows an error raised in a handler in the
// program's error box and lets the program go on. It knows nothing of delay clicks.

#include "base/Colors.h"
#include "kit/PanelContext.h"
#include "kit/ShapeButton.h"

#include <QEvent>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace dwell {

class Bevel;

class ChromePanel : public QWidget {
    Q_OBJECT
public:
    // ToolNoFocus: frameless, on top, no taskbar entry, never takes the keyboard focus (the
    // keyboards, the launcher, the mouse panel). TakesFocus: the same but accepts the focus
    // (panels with text fields). Ordinary: a frameless normal window. ToolOrdinary: frameless
    // at the ordinary level (not on top), no taskbar entry, takes the focus (the credits).
    // AppNoFocus: a program's only window, with a taskbar entry, on top and never taking
    // the focus (the mouse panel). Box: on top, no taskbar entry, not focused when it
    // appears, focused when clicked into (the message box).
    enum class WindowKind { ToolNoFocus, TakesFocus, Ordinary, AppNoFocus, ToolOrdinary, Box };
    // What the placement (kit/PanelPlacement.h) makes of the panel. Launcher: its controls
    // are never covered. Keyboard: the dialogs typed into with it go beside it.
    // BesideKeyboard: such a dialog, placed beside the open keyboard (at its home when none
    // is open).
    enum class PlacementRole { Panel, Launcher, Keyboard, BesideKeyboard };

    ChromePanel(const PanelContext& context, const QString& title, QSize clientSize,
                TColor formColor, WindowKind kind, QWidget* parent = nullptr);
    ~ChromePanel() override;

    const PanelContext& context() const { return m_context; }
    Platform& platform() const { return m_context.platform; }
    MessageSink& messages() const { return m_context.messages; }
    Settings& settings() const { return m_context.settings; }
    WindowKind windowKind() const { return m_kind; }
    TColor formColor() const { return m_formColor; }
    // The bevel that fills the client area (raised; a panel may lower it).
    Bevel* bevel() const { return m_bevel; }

    // A shape button at geometry (client coordinates) with the panel's font; its object
    // name is name.
    ShapeButton* addButton(const char* name, QRect geometry, QString caption, TColor resting,
                           ShapeButton::Shape shape = ShapeButton::RoundRect,
                           ShapeButton::ShadeStyle shade = ShapeButton::Highlight);
    // A child button by object name; nullptr when there is none.
    ShapeButton* button(const char* name) const;

    // Runs f through the error guard: a std::exception goes to the error box.
    void guarded(const std::function<void()>& f);

    // Sets the panel's client size (fixed: the window manager does not resize it).
    void setClientSize(QSize size);

    PlacementRole placementRole() const { return m_placementRole; }
    void setPlacementRole(PlacementRole role) { m_placementRole = role; }
    // A panel docked to another (a keyboard's candidate strip) places itself against it and
    // moves with it: the placement rule leaves it alone, and does not count it as something
    // its own panel could cover.
    const QWidget* dockedTo() const { return m_dockedTo; }
    void dockTo(const QWidget* owner) { m_dockedTo = owner; }
    // The height that a panel docked below this one takes: the placement finds a place for
    // both together.
    int claimedBelow() const { return m_claimedBelow; }
    void claimBelow(int height) { m_claimedBelow = height; }
    // The place the panel names for itself now (its first position, where a roll puts it):
    // the panel goes there, or, with a placement installed, where the placement rule says.
    // A place set here undoes the user's drag.
    void setHome(QPoint home);
    QPoint home() const { return m_home; }
    // Whether the user has dragged the panel since its home was last set: it then stays
    // where it was put.
    bool dragged() const { return m_dragged; }
    // Asks the placement to place the shown panel again from its home, as a show does
    // (after its size changed). False when no placement is installed: nothing moved.
    bool placeAgain();
    // The event that asks for the panel to be placed, answered by a placement installed in
    // the application.
    static QEvent::Type placeEventType();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    PanelContext m_context;
    WindowKind m_kind;
    TColor m_formColor;
    Bevel* m_bevel;
    std::optional<QPoint> m_pressPoint;
    PlacementRole m_placementRole = PlacementRole::Panel;
    const QWidget* m_dockedTo = nullptr;
    int m_claimedBelow = 0;
    QPoint m_home;
    bool m_dragged = false;
};

// Whether taskbars list the window: tool and utility windows they leave out.
bool hasTaskbarEntry(const QWidget* window);

// Shows a panel, or raises it when it is already showing.
void showPanel(QWidget* panel);

}  // namespace dwell
