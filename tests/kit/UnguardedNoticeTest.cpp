// The program's box says that keys may stay held after a crash once the key-release watcher
// is gone and no new one can start: shown once, on the user-interface thread, however often
// and from whichever thread the platform says it. The watcher is a script that is removed
// after its start, so that no new one can follow it.

#include "QtTestMain.h"

#include "kit/UnguardedNotice.h"
#include "platform/RecordingPlatform.h"
#include "platform/linux/HeldInputGuard.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace dwell {
namespace {

namespace fs = std::filesystem;

// The recorder with a real guard behind its watcher hook, as the programs' platforms have.
class GuardedPlatform : public RecordingPlatform {
public:
    HeldInputGuard guard;
    void onHeldInputUnguarded(UnguardedHandler handler) override
    {
        guard.onUnguarded(std::move(handler));
    }
};

TEST(UnguardedNotice, AWatcherThatCannotBeStartedAgainIsToldInTheBoxOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string watcher = dir.filePath(QStringLiteral("deckguard")).toStdString();
    const std::string ready = watcher + ".ready";
    std::ofstream(watcher) << "#!/bin/sh\nprintf R >&0\n: > '" << ready << "'\nexec cat\n";
    fs::permissions(watcher, fs::perms::owner_all);

    GuardedPlatform platform;
    RecordingMessages messages;
    UnguardedNotice notice(platform, messages);
    std::string error;
    ASSERT_TRUE(platform.guard.start(watcher, std::vector<std::string>{}, error)) << error;
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(ready); }, 10000));
    platform.guard.pressed(HeldInputRecord::Key, 50);

    fs::remove(watcher);
    ::kill(platform.guard.watcherPid(), SIGKILL);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.shown.empty(); }, 10000))
        << "no box about the watcher";
    const std::string expected =
        std::string(kAppTitle)
        + ": The key-release watcher ended and cannot be started again: " + watcher
        + ": No such file or directory. Keys and buttons that this "
          "program holds may stay held after a crash.";
    EXPECT_EQ(messages.shown.front(), expected);
    // Keys still go out, and no second box follows.
    platform.guard.released(HeldInputRecord::Key, 50);
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.shown.size(), 1u);
}

// The platform may repeat itself, from another thread: the box still opens once, and only
// on the user-interface thread.
class RepeatingPlatform : public RecordingPlatform {
public:
    UnguardedHandler handler;
    void onHeldInputUnguarded(UnguardedHandler h) override { handler = std::move(h); }
};

TEST(UnguardedNotice, SaysItOnceOnTheUserInterfaceThreadHoweverOftenItIsTold)
{
    RepeatingPlatform platform;
    RecordingMessages messages;
    std::thread::id shownOn;
    messages.onBox = [&] { shownOn = std::this_thread::get_id(); };
    {
        UnguardedNotice notice(platform, messages);
        ASSERT_TRUE(platform.handler);
        std::thread other([&] {
            platform.handler("gone");
            platform.handler("gone again");
        });
        other.join();
        EXPECT_TRUE(messages.shown.empty()) << "the box opened on the platform's thread";
        // Both calls were queued before this: one pass of the event loop delivers both.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.shown.empty(); }, 10000));
        QCoreApplication::processEvents();
        EXPECT_EQ(messages.shown, std::vector<std::string>{std::string(kAppTitle) + ": gone"});
        EXPECT_EQ(shownOn, std::this_thread::get_id());
    }
    EXPECT_FALSE(platform.handler) << "the notice left its handler behind";
}

}  // namespace
}  // namespace dwell
