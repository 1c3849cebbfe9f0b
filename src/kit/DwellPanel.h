#pragma once
// The base of every tapdeck panel: a borderless window with a raised bevel, the panel
// font, the drag rule, and the ONE delay-click binding that all panels share.
//
// A panel adds its buttons and binds each to a hover tag, a resting colour and two
// actions (click, delay click). The panel's one-second TimerClick ticks the DelayClick
// state machine; an activation runs the delay action of the first button bound to the
// hovered tag. Every handler (enter, leave, click, tick, show) runs through one guard that
// shows a std::exception in the error box and lets the program go on.

#include "kit/CheckRadioBox.h"
#include "base/Colors.h"
#include "kit/ShapeButton.h"
#include "kit/TimePanel.h"
#include "shell/DelayClick.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTimer;

namespace dwell {

class Bevel;
class Settings;

class DwellPanel : public QWidget {
    Q_OBJECT
public:
    // ToolNoFocus: frameless, on top, no taskbar entry, never takes the keyboard focus (the
    // keyboards, the launcher). TakesFocus: the same but accepts the focus (panels with text
    // fields). Ordinary: a frameless normal window (the credits).
    enum class WindowKind { ToolNoFocus, TakesFocus, Ordinary };
    // The colour a bound button shows while hovered. KeepColor: its colour shows a state
    // (sticky modifiers) and neither enter nor leave touches it.
    enum class Hover { Yellow, Aqua, KeepColor };

    // settings: the panel's settings object, not owned, kept alive by the caller for the
    // panel's life; nullptr makes the panel open its own on Settings::defaultPath().
    DwellPanel(const QString& title, QSize clientSize, TColor formColor, WindowKind kind,
               Settings* settings, QWidget* parent = nullptr);
    ~DwellPanel() override;

    // A shape button at geometry (client coordinates) with the panel's font; its object
    // name is name. Not bound: call bind() for its delay-click behaviour.
    ShapeButton* addButton(const char* name, QRect geometry, QString caption, TColor resting,
                           ShapeButton::Shape shape = ShapeButton::RoundRect,
                           ShapeButton::ShadeStyle shade = ShapeButton::Highlight);
    // Binds a button: enter paints it per hover and starts the countdown for tag; leave
    // restores resting (unless KeepColor) and stops it; a click runs onClick (either action
    // may be empty). Bind order is the order in which tags are compared at an activation.
    void bind(ShapeButton* button, std::string tag, TColor resting, std::function<void()> onClick,
              std::function<void()> onDelay, Hover hover = Hover::Yellow);
    // The usual delay action: turn the button red, then act.
    static std::function<void()> turnRedThen(ShapeButton* button, std::function<void()> action);

    // A "Delay Click Mode" check box (checked) at geometry with the panel's font.
    CheckRadioBox* addModeBox(const char* name, QRect geometry, QString caption);
    // While the box is unchecked, ticks activate nothing. worksByHover: the box carries the
    // hover tag "Delay" and an activation flips it (it can only be re-checked by a click).
    void bindModeBox(CheckRadioBox* box, bool worksByHover);
    // The delay stepper: "DOWNTIME" / "UPTIME", aqua while hovered, yellow at rest; time
    // shows DelaySeconds (on show and after each step). Call after the panel's other binds
    // if its tags must come last.
    void bindStepper(ShapeButton* down, TimePanel* time, ShapeButton* up);

    DelayClick& delayClick() { return *m_delayClick; }
    Settings& settings() { return *m_settings; }
    QTimer* timerClick() const { return m_timerClick; }
    CheckRadioBox* modeBox() const { return m_modeBox; }
    TimePanel* timePanel() const { return m_timePanel; }
    WindowKind windowKind() const { return m_kind; }
    TColor formColor() const { return m_formColor; }
    // The bevel that fills the client area (raised; a panel may lower it).
    Bevel* bevel() const { return m_bevel; }

    // The tag a control is bound to; empty when it is not bound.
    std::string tagOf(const QObject* control) const;
    // The resting colour a button is bound with; its current colour when it is not bound.
    TColor restingColor(const ShapeButton* button) const;
    // Changes a bound button's resting colour (painted now when the button is not hovered).
    void setRestingColor(ShapeButton* button, TColor resting);
    // A child button by object name; nullptr when there is none.
    ShapeButton* button(const char* name) const;

    // The one-second tick; TimerClick calls it, tests call it directly.
    void TimerClickTimer();
    // Runs on every show: re-reads DelaySeconds, restarts the countdown, shows the value on
    // the stepper. Overrides call the base.
    virtual void FormShow();

    // Runs f through the error guard: a std::exception goes to the error box.
    void guarded(const std::function<void()>& f);

    // Sets the panel's client size (fixed: the window manager does not resize it).
    void setClientSize(QSize size);

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Binding {
        QObject* control;
        std::string tag;
        TColor resting;
        Hover hover;
        std::function<void()> onClick;
        std::function<void()> onDelay;
    };
    Binding* bindingOf(const QObject* control);
    const Binding* bindingOf(const QObject* control) const;
    void enter(QObject* control);
    void leave(QObject* control);
    void activate();

    std::unique_ptr<Settings> m_ownSettings;
    Settings* m_settings;
    std::unique_ptr<DelayClick> m_delayClick;
    WindowKind m_kind;
    TColor m_formColor;
    QTimer* m_timerClick;
    Bevel* m_bevel;
    CheckRadioBox* m_modeBox = nullptr;
    TimePanel* m_timePanel = nullptr;
    QObject* m_hovered = nullptr;
    std::optional<QPoint> m_pressPoint;
    std::vector<Binding> m_bindings;
};

}  // namespace dwell
