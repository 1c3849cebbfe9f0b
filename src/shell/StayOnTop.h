#pragma once
// Keeps the program's last active visible panel in front of other windows, never taking the
// focus. The panel kept in front is the one last shown or activated among those watched, or
// the home panel (the launcher, the one panel always showing) once that one is hidden.
//
// Its timer, TimerTop, ticks every 100 ms while anything may have covered the panel, else once
// a second (RaisePacer); an event of the window system that may have changed the stacking
// wakes it early. No raise goes out while a box of the program, a modal window or a popup is
// open: it would hide what the user must answer.

#include "shell/RaisePacer.h"

#include <QElapsedTimer>
#include <QObject>

#include <functional>
#include <memory>

class QAbstractNativeEventFilter;
class QTimer;
class QWidget;

namespace dwell {

class MessageSink;

class StayOnTop : public QObject {
    Q_OBJECT
public:
    // Runs a raise, so that an error in it is caught where the owner catches its own.
    using Guard = std::function<void(const std::function<void()>&)>;

    // home is watched from the start and is the parent of this object.
    StayOnTop(QWidget& home, const MessageSink& messages, Guard guard);
    ~StayOnTop() override;

    // Counts panel's shows, activations and hides from now on.
    void watch(QWidget* panel);
    // One tick of TimerTop: raises the panel when the pacer says so, then sleeps until the
    // next tick that may have to.
    void tick();
    // Raises the panel now, even when nothing changed since the last raise.
    void raiseNow();

    QTimer* timer() const { return m_timer; }
    QWidget* lastActive() const { return m_lastActive; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bringToFront(bool force);
    // Brings the next tick to one tick from now at the latest.
    void hurry();

    QWidget& m_home;
    const MessageSink& m_messages;
    Guard m_guard;
    QTimer* m_timer;
    QWidget* m_lastActive;
    RaisePacer m_pacer;
    QElapsedTimer m_clock;
    std::unique_ptr<QAbstractNativeEventFilter> m_windowSystemNews;
};

}  // namespace dwell
