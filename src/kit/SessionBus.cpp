#include "kit/SessionBus.h"

#include "base/Log.h"
#include "platform/Platform.h"

#include <QDBusConnection>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>

namespace dwell {

namespace {

constexpr const char* kAddressVariable = "DBUS_SESSION_BUS_ADDRESS";
// An address the D-Bus library refuses at once, without trying anything.
constexpr const char* kNoBus = "disabled:";

// Mirrors Qt's own connection, which is one per process.
bool g_givenUp = false;

// Makes Qt's connection to the session bus now, while the address names no bus, so that
// it fails at once; Qt keeps that connection (failed) for the rest of the run. The address
// is put back afterwards: programs started from the panels get the user's environment.
void giveQtTheBusUp()
{
    const std::optional<QByteArray> address =
        qEnvironmentVariableIsSet(kAddressVariable)
            ? std::optional<QByteArray>(qgetenv(kAddressVariable))
            : std::nullopt;
    qputenv(kAddressVariable, kNoBus);
    const bool connected = QDBusConnection::sessionBus().isConnected();
    if (address)
        qputenv(kAddressVariable, *address);
    else
        qunsetenv(kAddressVariable);
    g_givenUp = !connected;
}

}  // namespace

struct SessionBusCheck::Answer {
    std::mutex mutex;
    std::condition_variable arrived;
    std::optional<std::string> why;  // empty string: the bus answered
};

SessionBusCheck::SessionBusCheck(Platform& platform)
    : m_answer(std::make_shared<Answer>()), m_started(std::chrono::steady_clock::now())
{
    platform.runOffThread([answer = m_answer, services = platform.blockingServices()] {
        std::string why = services->probeSessionBus();
        const std::lock_guard lock(answer->mutex);
        answer->why = std::move(why);
        answer->arrived.notify_all();
    });
}

SessionBusCheck::~SessionBusCheck() = default;

void SessionBusCheck::settle(std::chrono::milliseconds limit)
{
    std::string why;
    {
        std::unique_lock lock(m_answer->mutex);
        m_answer->arrived.wait_until(lock, m_started + limit,
                                     [&] { return m_answer->why.has_value(); });
        if (m_answer->why && m_answer->why->empty())
            return;
        why = m_answer->why ? *m_answer->why
                            : "the session bus did not answer within "
                                  + std::to_string(limit.count()) + " ms of the start";
    }
    giveQtTheBusUp();
    log::warning(log::Category::Panels,
                 why + ": going on without the session bus (no screen readers' bridge, no "
                       "StatusNotifier icon)");
}

bool sessionBusGivenUp()
{
    return g_givenUp;
}

}  // namespace dwell
