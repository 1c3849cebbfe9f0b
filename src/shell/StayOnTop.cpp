#include "shell/StayOnTop.h"

#include "base/Messages.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace dwell {

namespace {

// Only the event's type is looked at.
class WindowSystemNews : public QAbstractNativeEventFilter {
public:
    explicit WindowSystemNews(std::function<void()> onEvent) : m_onEvent(std::move(onEvent)) {}
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (RaisePacer::mayHaveChangedStacking(eventType.toStdString(), message))
            m_onEvent();
        return false;
    }

private:
    std::function<void()> m_onEvent;
};

}  // namespace

StayOnTop::StayOnTop(QWidget& home, const MessageSink& messages, Guard guard)
    : QObject(&home),
      m_home(home),
      m_messages(messages),
      m_guard(std::move(guard)),
      m_timer(new QTimer(this)),
      m_lastActive(&home)
{
    m_timer->setObjectName(QStringLiteral("TimerTop"));
    m_timer->setInterval(int(RaisePacer::kTickMs));
    connect(m_timer, &QTimer::timeout, this, &StayOnTop::tick);
    m_timer->start();

    m_clock.start();
    m_windowSystemNews = std::make_unique<WindowSystemNews>([this] {
        if (m_pacer.windowSystemEvent(m_clock.elapsed()))
            hurry();
    });
    QCoreApplication::instance()->installNativeEventFilter(m_windowSystemNews.get());

    watch(&home);
}

StayOnTop::~StayOnTop()
{
    QCoreApplication::instance()->removeNativeEventFilter(m_windowSystemNews.get());
}

void StayOnTop::watch(QWidget* panel)
{
    panel->installEventFilter(this);
}

bool StayOnTop::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && w->isWindow()) {
        QWidget* next = m_lastActive;
        if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)
            next = w;
        else if (event->type() == QEvent::Hide && w == m_lastActive)
            next = &m_home;
        if (next != m_lastActive) {
            m_lastActive = next;
            hurry();
        }
    }
    return QObject::eventFilter(watched, event);
}

void StayOnTop::bringToFront(bool force)
{
    if (m_messages.boxOpen() || QApplication::activeModalWidget()
        || QApplication::activePopupWidget())
        return;
    QWidget* panel = m_lastActive;
    if (!panel || !panel->isVisible() || !panel->isEnabled())
        return;
    if (!m_pacer.tick(panel, m_clock.elapsed()) && !force)
        return;
    // raise() restacks without activating: the application being typed into keeps the focus.
    panel->raise();
    // Qt only queues the request; it goes out with the program's next window-system traffic,
    // which on an idle desktop may be many seconds away. Waking the event loop sends it now.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

void StayOnTop::tick()
{
    m_guard([this] { bringToFront(false); });
    // Nothing can need a raise before the pacer's next tick: the timer sleeps till then,
    // and news from the window system wakes it early.
    m_timer->start(int(m_pacer.nextTickInMs(m_clock.elapsed())));
}

void StayOnTop::raiseNow()
{
    m_guard([this] { bringToFront(true); });
}

void StayOnTop::hurry()
{
    if (m_timer->remainingTime() > RaisePacer::kTickMs)
        m_timer->start(int(RaisePacer::kTickMs));
}

}  // namespace dwell
