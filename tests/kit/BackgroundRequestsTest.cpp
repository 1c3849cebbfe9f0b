// The requests that may wait on something outside the program: off the user-interface
// thread, one per kind, one limit each, answers back on this thread, nothing after the
// owner is gone. Ticked directly with the recorder's queue of work, and once with real
// threads and work that hangs until the test lets it go.

#include "kit/BackgroundRequests.h"
#include "platform/RecordingPlatform.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace dwell {
namespace {

using namespace std::chrono_literals;
using Clock = BackgroundRequests::Clock;

constexpr const char* kServer = "the test server";
constexpr const char* kDrive = "the test drive";
constexpr auto kLimit = 1s;

// Delivers what the work of other threads queued to this thread.
void deliverAnswers()
{
    QCoreApplication::sendPostedEvents();
}

class BackgroundRequestsTest : public ::testing::Test {
protected:
    // Starts a request whose work answers value; its answers land in answers.
    bool start(const char* kind, int value)
    {
        return requests->start<int>(
            kind, kLimit, [value] { return value; },
            [this](std::optional<int> answer) { answers.push_back(answer); });
    }

    RecordingPlatform platform;
    std::unique_ptr<BackgroundRequests> requests = std::make_unique<BackgroundRequests>(platform);
    std::vector<std::optional<int>> answers;
};

TEST_F(BackgroundRequestsTest, TheAnswerComesOnThisThreadOnceTheWorkHasRun)
{
    ASSERT_TRUE(start(kServer, 42));
    deliverAnswers();
    EXPECT_TRUE(answers.empty()) << "an answer before the work ran";
    EXPECT_TRUE(requests->inFlight(kServer));
    EXPECT_EQ(platform.runQueuedWork(), 1u);
    EXPECT_TRUE(answers.empty()) << "the answer came on the work's own call, not queued";
    deliverAnswers();
    EXPECT_EQ(answers, (std::vector<std::optional<int>>{42}));
    EXPECT_FALSE(requests->inFlight(kServer));
}

TEST_F(BackgroundRequestsTest, ARequestOfAKindStillWaitingIsRefusedAndOtherKindsAreNot)
{
    ASSERT_TRUE(start(kServer, 1));
    EXPECT_FALSE(start(kServer, 2)) << "two requests of one kind at once";
    EXPECT_TRUE(requests->refuses(kServer));
    EXPECT_TRUE(start(kDrive, 3));
    EXPECT_EQ(platform.queuedWork(), 2u);
    platform.runQueuedWork();
    deliverAnswers();
    EXPECT_EQ(answers, (std::vector<std::optional<int>>{1, 3}));
    EXPECT_FALSE(requests->refuses(kServer));
    EXPECT_TRUE(start(kServer, 4)) << "the kind stays refused after its answer";
}

TEST_F(BackgroundRequestsTest, QueuedOnceARequestFollowsTheOneInFlightAndOnlyOneWaits)
{
    const auto queued = [&](int value) {
        return requests->start<int>(
            kServer, kLimit, [value] { return value; },
            [this](std::optional<int> answer) { answers.push_back(answer); },
            BackgroundRequests::WhenBusy::QueueOnce);
    };
    ASSERT_TRUE(queued(1));
    EXPECT_TRUE(queued(2)) << "the first to wait is taken";
    EXPECT_FALSE(queued(3)) << "a second one waiting beside it";
    EXPECT_EQ(platform.queuedWork(), 1u) << "the waiting one started before its turn";
    platform.runQueuedWork();  // the first ends; the waiting one starts on its own thread
    deliverAnswers();
    EXPECT_EQ(answers, (std::vector<std::optional<int>>{1}));
    EXPECT_EQ(platform.runQueuedWork(), 1u);
    deliverAnswers();
    EXPECT_EQ(answers, (std::vector<std::optional<int>>{1, 2}));
    EXPECT_FALSE(requests->inFlight(kServer));
}

TEST_F(BackgroundRequestsTest, AtItsLimitARequestIsGivenUpAndItsLateAnswerIsDropped)
{
    const Clock::time_point started = Clock::now();
    ASSERT_TRUE(start(kServer, 7));
    requests->expireOverdue(started + kLimit - 1ms);
    EXPECT_TRUE(answers.empty()) << "given up before its limit";
    requests->expireOverdue(Clock::now() + kLimit + BackgroundRequests::kGrace);
    EXPECT_EQ(answers, (std::vector<std::optional<int>>{std::nullopt}));
    // The work still hangs on its thread: nothing more of the kind is started beside it.
    EXPECT_TRUE(requests->inFlight(kServer));
    EXPECT_FALSE(start(kServer, 8));
    EXPECT_EQ(platform.queuedWork(), 1u);
    // The work ends at last: its answer is dropped, and the kind is free again.
    platform.runQueuedWork();
    deliverAnswers();
    EXPECT_EQ(answers, (std::vector<std::optional<int>>{std::nullopt}));
    EXPECT_FALSE(requests->inFlight(kServer));
    EXPECT_TRUE(start(kServer, 9));
}

TEST_F(BackgroundRequestsTest, AnswersWaitWhileHeldAndComeOnceNoLonger)
{
    bool boxOpen = true;
    requests->holdAnswersWhile([&] { return boxOpen; });
    ASSERT_TRUE(start(kServer, 5));
    platform.runQueuedWork();
    deliverAnswers();
    EXPECT_TRUE(answers.empty()) << "an answer came while a box was open";
    boxOpen = false;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !answers.empty(); }, 5000));
    EXPECT_EQ(answers, (std::vector<std::optional<int>>{5}));
}

TEST_F(BackgroundRequestsTest, NothingComesAfterTheOwnerIsGone)
{
    ASSERT_TRUE(start(kServer, 6));
    requests.reset();
    platform.runQueuedWork();
    deliverAnswers();
    EXPECT_TRUE(answers.empty());
}

// The real thing: each request on a thread of its own, its work hanging until released.
class ThreadedPlatform : public RecordingPlatform {
public:
    void runOffThread(std::function<void()> work) override
    {
        Platform::runOffThread(std::move(work));
    }
};

// What a hanging work shares with the test: the release it waits for, and whether its
// thread is done with it (the work and everything it holds destroyed).
struct Hang {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::weak_ptr<void> held;

    // Work that waits for the release and then answers value; it holds a token that goes
    // when its thread lets go of it.
    std::function<int()> work(int value)
    {
        auto token = std::make_shared<int>(0);
        held = token;
        return [released = released, token, value] {
            released.wait();
            return value;
        };
    }
    bool threadDone() const { return held.expired(); }
};

TEST(BackgroundRequestsThreads, WorkThatHangsLeavesThisThreadFreeAndItsAnswerComesHere)
{
    ThreadedPlatform platform;
    BackgroundRequests requests(platform);
    Hang hang;
    std::optional<int> answer;
    QThread* answeredOn = nullptr;
    ASSERT_TRUE(requests.start<int>(kServer, 60s, hang.work(11), [&](std::optional<int> a) {
        answer = a;
        answeredOn = QThread::currentThread();
    }));
    // This thread's timers and events go on while the work hangs.
    bool timerRan = false;
    QTimer::singleShot(0, [&] { timerRan = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return timerRan; }, 5000));
    EXPECT_FALSE(answer.has_value());
    hang.release.set_value();
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
    EXPECT_EQ(answer, 11);
    EXPECT_EQ(answeredOn, QCoreApplication::instance()->thread());
}

TEST(BackgroundRequestsThreads, AnOwnerDestroyedWhileItsWorkHangsGetsNothingAndNothingBreaks)
{
    ThreadedPlatform platform;
    Hang hang;
    bool answered = false;
    {
        BackgroundRequests requests(platform);
        ASSERT_TRUE(requests.start<int>(kServer, 60s, hang.work(12),
                                        [&](std::optional<int>) { answered = true; }));
    }
    hang.release.set_value();
    EXPECT_TRUE(QTest::qWaitFor([&] { return hang.threadDone(); }, 5000));
    deliverAnswers();
    EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace dwell
