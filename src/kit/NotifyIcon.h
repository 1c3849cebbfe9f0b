#pragma once
// The notification-area icon: a picture, a tool tip and a double click. Where the desktop
// has no notification area it quietly does nothing and appears when one starts.

#include <QIcon>
#include <QObject>
#include <QString>

class QSystemTrayIcon;
class QTimer;

namespace dwell {

class NotifyIcon : public QObject {
    Q_OBJECT
public:
    NotifyIcon(const QIcon& icon, const QString& toolTip, QObject* parent = nullptr);
    ~NotifyIcon() override;

    // Whether the icon is shown in a notification area right now.
    bool isShown() const;
    QString toolTip() const { return m_toolTip; }

signals:
    void doubleClicked();

private:
    void tryShow();

    QIcon m_icon;
    QString m_toolTip;
    QSystemTrayIcon* m_tray = nullptr;
    QTimer* m_retry = nullptr;
};

}  // namespace dwell
