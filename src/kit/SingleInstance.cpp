#include "kit/SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <cstdio>
#include <unistd.h>

namespace dwell {

namespace {

constexpr int kWaitMs = 1000;
constexpr char kShow[] = "show\n";

}  // namespace

SingleInstance::SingleInstance(const QString& program, QObject* parent)
    : QObject(parent),
      m_name(QStringLiteral("dwellpad-%1-%2-%3%4")
                 .arg(program)
                 .arg(::getuid())
                 .arg(QString::fromLocal8Bit(qgetenv("DISPLAY")))
                 .arg(QString::fromLocal8Bit(qgetenv("WAYLAND_DISPLAY"))))
{
}

bool SingleInstance::handedToRunningCopy()
{
    // Twice: a copy that was ending as this one looked may leave the name free a moment later.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QLocalSocket other;
        other.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
        other.connectToServer(m_name);
        if (other.waitForConnected(kWaitMs)) {
            other.write(kShow);
            other.waitForBytesWritten(kWaitMs);
            other.disconnectFromServer();
            return true;
        }
        auto* server = new QLocalServer(this);
        server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
        if (server->listen(m_name)) {
            m_server = server;
            connect(m_server, &QLocalServer::newConnection, this, [this] {
                while (QLocalSocket* peer = m_server->nextPendingConnection()) {
                    connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                        if (!peer->canReadLine())
                            return;
                        peer->readAll();
                        if (onShowRequest)
                            onShowRequest();
                    });
                    connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
                }
            });
            return false;
        }
        delete server;
    }
    std::fprintf(stderr,
                 "%s: the name is taken but nobody answers; starting beside another copy\n",
                 qPrintable(m_name));
    return false;
}

}  // namespace dwell
