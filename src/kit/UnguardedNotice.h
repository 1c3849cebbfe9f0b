#pragma once
// Tells the user, in the program's own box, that keys may stay held after a crash: once the
// platform says that its key-release watcher is gone and no new one could be started. The
// platform says so from a thread of its own; the box opens on the user-interface thread, once.

#include <QObject>

namespace dwell {

class MessageSink;
class Platform;

class UnguardedNotice : public QObject {
    Q_OBJECT
public:
    UnguardedNotice(Platform& platform, MessageSink& messages);
    // Unhooks from the platform first: no box is asked for once this is gone.
    ~UnguardedNotice() override;

    // Whether the box has been asked for (for tests).
    bool shown() const { return m_shown; }

private:
    void show(const QString& text);

    Platform& m_platform;
    MessageSink& m_messages;
    bool m_shown = false;
};

}  // namespace dwell
