#include "kit/NotifyIcon.h"

#include <QSystemTrayIcon>
#include <QTimer>

namespace dwell {

namespace {
// Looking for a notification area may take a round trip to the session bus (or even start
// one): the first look comes after the program's first paint.
constexpr int kFirstLookMs = 250;
// How often to look again for a notification area that was missing.
constexpr int kRetryMs = 10000;
}  // namespace

NotifyIcon::NotifyIcon(const QIcon& icon, const QString& toolTip, QObject* parent)
    : QObject(parent), m_icon(icon), m_toolTip(toolTip)
{
    // Desktops often start their panel after the programs of the session: until one is
    // found, look again now and then.
    m_retry = new QTimer(this);
    m_retry->setTimerType(Qt::VeryCoarseTimer);
    m_retry->setInterval(kRetryMs);
    connect(m_retry, &QTimer::timeout, this, &NotifyIcon::tryShow);
    QTimer::singleShot(kFirstLookMs, this, [this] {
        tryShow();
        if (!m_tray)
            m_retry->start();
    });
}

NotifyIcon::~NotifyIcon() = default;

bool NotifyIcon::isShown() const
{
    return m_tray && m_tray->isVisible();
}

void NotifyIcon::tryShow()
{
    if (m_tray || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_tray = new QSystemTrayIcon(m_icon, this);
    m_tray->setToolTip(m_toolTip);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::DoubleClick)
            emit doubleClicked();
    });
    m_tray->show();
    m_retry->stop();
}

}  // namespace dwell
