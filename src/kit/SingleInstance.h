#pragma once
// One copy of a program per user and display: the first to start listens on a name of its
// own (an abstract socket, so that nothing is left behind however it ends); a later one
// finds it listening, asks it to show itself and ends.

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

namespace dwell {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // program names the instance; the user and the display complete the name.
    explicit SingleInstance(const QString& program, QObject* parent = nullptr);

    // True when another copy runs and was asked to show itself: this one should end.
    // Otherwise this copy listens from now on and calls onShowRequest when asked.
    bool handedToRunningCopy();

    std::function<void()> onShowRequest;

    const QString& name() const { return m_name; }

private:
    QString m_name;
    QLocalServer* m_server = nullptr;
};

}  // namespace dwell
