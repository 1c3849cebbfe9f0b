#include "kit/NotifyIcon.h"

#include "base/Log.h"
#include "kit/BackgroundRequests.h"
#include "kit/SessionBus.h"
#include "platform/Platform.h"

#include <QSystemTrayIcon>
#include <QTimer>

namespace dwell {

namespace {
// The first look comes after the program's first paint.
constexpr int kFirstLookMs = 250;
// How often to look again for a notification area that was missing.
constexpr int kRetryMs = 10000;
constexpr const char* kSessionBusKind = "the session bus";
}  // namespace

NotifyIcon::NotifyIcon(Platform& platform, const QIcon& icon, const QString& toolTip,
                       QObject* parent)
    : QObject(parent), m_platform(platform), m_icon(icon), m_toolTip(toolTip)
{
    m_requests = new BackgroundRequests(platform, this);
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
    if (m_tray)
        return;
    if (sessionBusGivenUp()) {
        showWhereAvailable();
        return;
    }
    // A look still waiting for the bus is enough: this one is refused (and logged).
    m_requests->start<std::string>(
        kSessionBusKind, limits::kSessionBus,
        [services = m_platform.blockingServices()] { return services->probeSessionBus(); },
        [this](std::optional<std::string> why) {
            if (why && why->empty()) {
                m_busSilenceLogged = false;
                showWhereAvailable();
                return;
            }
            // Once until the bus answers again: the retry would say it every few seconds.
            if (!m_busSilenceLogged && why)
                log::warning(log::Category::Panels, "no notification-area icon for now: " + *why);
            m_busSilenceLogged = true;
        });
}

void NotifyIcon::showWhereAvailable()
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
