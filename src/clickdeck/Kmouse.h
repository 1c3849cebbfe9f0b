#pragma once
// The mouse-click panel "Mouse": an oval, always on top, that clicks for a user who can
// move the pointer but cannot press a button. Resting on one of its buttons for 3 seconds
// clicks that button; the button arms a left click, a double click, a drag-and-drop or a
// right click, which the panel injects at the pointer once "Delay" seconds have passed.
//
// The panel is the Qt side only: the timers' logic is ClickTimers, ticked by the QTimers
// here; a test calls the handlers below instead of waiting for the timers.

#include "clickdeck/ClickTimers.h"
#include "kit/ChromePanel.h"

#include <QPoint>

#include <array>

class QTimer;

namespace dwell {

class ButtonGroup;
class FadingLabel;
class ImageForm;
class MouseButton;
class ShadowLabel;
class TextPanel;

class TFormMouse : public ChromePanel {
    Q_OBJECT
public:
    explicit TFormMouse(const PanelContext& context, QWidget* parent = nullptr);
    ~TFormMouse() override;

    ClickTimers& timers() { return m_timers; }
    ClickPacer& pacer() { return m_pacer; }
    MouseButton* control(PanelButton id) const { return m_buttons[static_cast<int>(id)]; }
    ButtonGroup* MouseLbtn() const { return m_leftGroup; }
    ButtonGroup* MouseRbtn() const { return m_rightGroup; }
    TextPanel* PanelStatus() const { return m_status; }
    FadingLabel* FadingLabel1() const { return m_mouseLabel; }
    // The QTimer behind one of ClickTimers' timers, and the pacer's.
    QTimer* timer(ClickTimer t) const { return m_qtimers[static_cast<int>(t)]; }
    QTimer* pacingTimer() const { return m_pacingTimer; }
    // Ticks each second while a rest or an armed action runs: progress and countdown.
    QTimer* secondTimer() const { return m_secondTimer; }

    // The timer handlers: the QTimers call them, tests call them directly.
    void TimerClickTimer() { fire(ClickTimer::TimerClick); }
    void TimerLTimer() { fire(ClickTimer::TimerL); }
    void TimerDBTimer() { fire(ClickTimer::TimerDB); }
    void TimerDDTimer() { fire(ClickTimer::TimerDD); }
    void TimerDropTimer() { fire(ClickTimer::TimerDrop); }
    void TimerRTimer() { fire(ClickTimer::TimerR); }
    void TimerPaceTimer();

public slots:
    // Stops every timer and lets up every button the panel holds down in the system. Runs
    // however the program ends: Close, the window manager's close, a signal.
    void shutDown();

signals:
    // The panel was closed: the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildPicture();
    void buildControls();
    void wireTimers();
    void fire(ClickTimer t);

    ClickTimers m_timers;
    ClickPacer m_pacer;
    std::array<MouseButton*, 5> m_buttons{};
    std::array<QTimer*, kClickTimerCount> m_qtimers{};
    QTimer* m_pacingTimer = nullptr;
    QTimer* m_secondTimer = nullptr;
    MouseButton* m_hovered = nullptr;
    ImageForm* m_background = nullptr;
    ButtonGroup* m_leftGroup = nullptr;
    ButtonGroup* m_rightGroup = nullptr;
    TextPanel* m_status = nullptr;
    ShadowLabel* m_leftLabel = nullptr;
    ShadowLabel* m_rightLabel = nullptr;
    FadingLabel* m_mouseLabel = nullptr;
};

}  // namespace dwell
