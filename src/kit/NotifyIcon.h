#pragma once
// The notification-area icon: a picture, a tool tip and a double click. Where the desktop
// has no notification area it quietly does nothing and appears when one starts.
//
// Looking for a notification area asks the session bus (Qt's StatusNotifier tray), which
// may be hung: the bus is asked first, off the user-interface thread, and Qt looks only once
// the bus has answered (or when the run has given the bus up, so that Qt does not use it).

#include <QIcon>
#include <QObject>
#include <QString>

class QSystemTrayIcon;
class QTimer;

namespace dwell {

class BackgroundRequests;
class Platform;

class NotifyIcon : public QObject {
    Q_OBJECT
public:
    NotifyIcon(Platform& platform, const QIcon& icon, const QString& toolTip,
               QObject* parent = nullptr);
    ~NotifyIcon() override;

    // Whether the icon is shown in a notification area right now.
    bool isShown() const;
    QString toolTip() const { return m_toolTip; }

    // One look for a notification area, as the timers make it (tests call it directly).
    void tryShow();

signals:
    void doubleClicked();

private:
    void showWhereAvailable();

    Platform& m_platform;
    QIcon m_icon;
    QString m_toolTip;
    QSystemTrayIcon* m_tray = nullptr;
    QTimer* m_retry = nullptr;
    BackgroundRequests* m_requests = nullptr;
    bool m_busSilenceLogged = false;
};

}  // namespace dwell
