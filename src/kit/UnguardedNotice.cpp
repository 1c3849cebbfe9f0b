#include "kit/UnguardedNotice.h"

#include "base/Messages.h"
#include "platform/Platform.h"

namespace dwell {

UnguardedNotice::UnguardedNotice(Platform& platform, MessageSink& messages)
    : m_platform(platform), m_messages(messages)
{
    m_platform.onHeldInputUnguarded([this](const std::string& text) {
        // Queued to this object: the call may come from any thread, and a box waits for its
        // answer in an event loop of the user-interface thread.
        const QString shown = QString::fromStdString(text);
        QMetaObject::invokeMethod(
            this, [this, shown] { show(shown); }, Qt::QueuedConnection);
    });
}

UnguardedNotice::~UnguardedNotice()
{
    m_platform.onHeldInputUnguarded({});
}

void UnguardedNotice::show(const QString& text)
{
    if (m_shown)
        return;
    m_shown = true;
    m_messages.showError(text.toStdString());
}

}  // namespace dwell
