#pragma once
// The base of every panel that works by resting the pointer: the ONE delay-click binding
// that all of them share, on top of the panel chrome.
//
// A panel binds each control to a hover tag, a resting colour, its actions (on a click and
// on a delay click, or one for both) and its feedback: which colour the control turns and
// whether before or after the action, on a click and on a delay click. The panel's
// one-second TimerClick ticks the DelayClick state machine; an activation runs the delay
// action of the first control bound to the hovered tag. Every handler (enter, leave, click,
// tick, show) runs through the error guard.
//
// While a box of the program is open, no delay click acts; a delay action that opened a box
// acts again only once the pointer has left its control and come back, so a pointer resting
// on a button never stacks a second box. The same holds for the controls that open or start
// something: they act once per rest, while keys, the stepper and Roll repeat every delay.

#include "delayclick/DelayClick.h"
#include "kit/CheckRadioBox.h"
#include "kit/ChromePanel.h"
#include "kit/ShapeButton.h"
#include "kit/TextPanel.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QTimer;

namespace dwell {

// When a control's feedback colour is painted, relative to its action.
enum class Paint { None, Before, After };
// How a control shows that it acts: which colour, and when on a click and on a delay click.
struct Feedback {
    Paint onClick = Paint::None;
    Paint onDelay = Paint::Before;
    TColor color = color::clRed;
};
namespace feedback {
inline constexpr Feedback kRedOnDelay{Paint::None, Paint::Before};
inline constexpr Feedback kRedOnBoth{Paint::Before, Paint::Before};
inline constexpr Feedback kNone{Paint::None, Paint::None};
}  // namespace feedback

class DwellPanel : public ChromePanel {
    Q_OBJECT
public:
    // The colour a bound control shows while hovered.
    using Hover = ShapeButton::Hover;
    using Paint = dwell::Paint;
    using Feedback = dwell::Feedback;
    static constexpr Feedback kRedOnDelay = feedback::kRedOnDelay;
    static constexpr Feedback kRedOnBoth = feedback::kRedOnBoth;
    static constexpr Feedback kNoFeedback = feedback::kNone;

    using Action = std::function<void()>;

    DwellPanel(const PanelContext& context, const QString& title, QSize clientSize,
               TColor formColor, WindowKind kind, QWidget* parent = nullptr);
    ~DwellPanel() override;

    // Binds a control: enter paints it per hover and starts the countdown for tag; leave
    // restores resting (unless KeepColor) and stops it; a click runs onClick and a delay
    // click onDelay (either may be empty), each painted as feedback says. canAct, when
    // set, is asked first: when it answers false neither the paint nor the action happens.
    // Bind order is the order in which tags are compared at an activation.
    void bind(ShapeButton* button, std::string tag, TColor resting, Action onClick, Action onDelay,
              Feedback feedback, Hover hover = Hover::Yellow, std::function<bool()> canAct = {});
    // The same, for a control whose click and delay click do the same thing.
    void bind(ShapeButton* button, std::string tag, TColor resting, const Action& onClickAndDelay,
              Feedback feedback, Hover hover = Hover::Yellow, std::function<bool()> canAct = {});

    // The controls bound to these tags act once per rest: by delay again only after the
    // pointer has left the control and come back.
    void actOncePerRest(std::initializer_list<std::string> tags);

    // A "Delay Click Mode" check box (checked) at geometry with the panel's font.
    CheckRadioBox* addModeBox(const char* name, QRect geometry, QString caption);
    // While the box is unchecked, ticks activate nothing but the box. worksByHover: the box
    // carries the hover tag "Delay" and a rest flips it, once per rest, in both states.
    void bindModeBox(CheckRadioBox* box, bool worksByHover);
    // The delay stepper: "DOWNTIME" / "UPTIME", aqua while hovered, yellow at rest; time
    // shows DelaySeconds (on show and after each step). Call after the panel's other binds
    // if its tags must come last.
    void bindStepper(ShapeButton* down, TextPanel* time, ShapeButton* up);

    DelayClick& delayClick() { return *m_delayClick; }
    QTimer* timerClick() const { return m_timerClick; }
    CheckRadioBox* modeBox() const { return m_modeBox; }
    TextPanel* timePanel() const { return m_timePanel; }

    // The tag a control is bound to; empty when it is not bound.
    std::string tagOf(const QObject* control) const;

    // The one-second tick; TimerClick calls it, tests call it directly.
    void TimerClickTimer();
    // Runs on every show: re-reads DelaySeconds, restarts the countdown, shows the value on
    // the stepper. Overrides call the base.
    virtual void FormShow();

protected:
    void showEvent(QShowEvent* event) override;
    // Whether this panel's rests act while a box of the program is open: only a box's own.
    virtual bool actsWhileABoxIsOpen() const { return false; }

private:
    struct Binding {
        HoverControl* control;
        ShapeButton* button;  // the control when it is a button: what the feedback paints
        std::string tag;
        TColor resting;
        Hover hover;
        Feedback feedback;
        std::function<bool()> canAct;
        Action onClick;
        Action onDelay;
    };
    void addBinding(Binding binding);
    Binding* bindingOf(const QObject* control);
    const Binding* bindingOf(const QObject* control) const;
    void run(const Binding& b, const Action& action, Paint paint);
    void enter(QObject* control);
    void leave(QObject* control);
    void activate();
    // Whether a rest may act on this panel now: no box of the program is open (unless this
    // is the box) and the control that acted last has been left since.
    bool restsAct() const;
    // Whether the pointer is off the control now (a box shown over it leaves it there).
    static bool pointerOutside(const QObject* control);
    // Shows on the hovered button how far its countdown has gone (nothing while no rest
    // can act there).
    void showProgress();

    std::unique_ptr<DelayClick> m_delayClick;
    QTimer* m_timerClick;
    CheckRadioBox* m_modeBox = nullptr;
    TextPanel* m_timePanel = nullptr;
    QObject* m_hovered = nullptr;
    // Set when a delay action opened a box or acted once per rest: no delay click acts
    // until the pointer leaves.
    bool m_waitForLeave = false;
    // The control whose delay action set it (compared, never used).
    const QObject* m_actedOn = nullptr;
    // The pointer left the acting control, for good, while the box its action opened was open.
    bool m_leftWhileBoxOpen = false;
    std::vector<Binding> m_bindings;
    std::set<std::string> m_oncePerRest;
};

}  // namespace dwell
