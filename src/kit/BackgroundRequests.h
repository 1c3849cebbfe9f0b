#pragma once
// The requests of a panel that may wait on something outside the program (a drive, the sound
// server, the login manager, the session bus). Each runs off the user-interface thread
// (Platform::runOffThread), so that the panels, the keyboards and the signals that end the
// program keep working while it waits, and its answer comes back on the user-interface
// thread, as a queued call to this object.
//
// - One request per kind in flight. A request of a kind that still waits, or that was given
//   up and whose work has not ended yet, is refused, and the log says so; or, when its
//   caller asks for that (WhenBusy::QueueOnce), it waits to start until the one in flight
//   has ended, and only one waits so: further ones are refused. Pressing Up again and again
//   while a hung sound server holds the last step starts one more step at most, never a
//   pile of threads that all wait.
// - One limit per request. When it has passed (and a little more, for work that keeps its
//   own limit and says why it stopped), the request is given up: its answer is "no answer"
//   (nullopt) and whatever the work returns later is dropped, with a line in the log.
// - Answers wait while holdAnswersWhile's test holds (a box is open: an answer that shows a
//   box must not stack one on it), and come once it no longer does.
// - Nothing comes after this object is gone: the panel that owns it may be destroyed, or
//   the program end, while work still waits on its thread.

#include <QObject>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTimer;

namespace dwell {

class Platform;

class BackgroundRequests : public QObject {
    Q_OBJECT
public:
    using Clock = std::chrono::steady_clock;
    // How long after its limit a request is given up, so that work that keeps its own
    // limit answers with its own reason first.
    static constexpr std::chrono::milliseconds kGrace{500};

    // What a request does when one of its kind is in flight.
    enum class WhenBusy { Refuse, QueueOnce };

    explicit BackgroundRequests(Platform& platform, QObject* parent = nullptr);
    ~BackgroundRequests() override;

    // Runs work off this thread, unless a request of this kind is still in flight: then it
    // is refused (false, and a line in the log), or queued as whenBusy says. done runs later
    // on this thread with what work returned, or with nullopt when the request was given up
    // at its limit. kind names what is asked, for the log ("the sound server").
    template <typename Result>
    bool start(const char* kind, std::chrono::milliseconds limit, std::function<Result()> work,
               std::function<void(std::optional<Result>)> done,
               WhenBusy whenBusy = WhenBusy::Refuse)
    {
        auto shared = std::make_shared<std::function<void(std::optional<Result>)>>(std::move(done));
        return startErased({kind, limit,
                            [work = std::move(work), shared]() -> std::function<void()> {
                                return [result = work(), shared]() mutable {
                                    (*shared)(std::move(result));
                                };
                            },
                            [shared] { (*shared)(std::nullopt); }},
                           whenBusy);
    }

    // Whether a request of this kind is in flight; when it is, the log says that the new
    // one the caller was about to make is refused. For a caller that asks the user before
    // it starts the request.
    bool refuses(const char* kind) const;
    bool inFlight(const char* kind) const;

    void holdAnswersWhile(std::function<bool()> hold) { m_hold = std::move(hold); }

    // Gives up every request whose limit had passed at now; a timer calls it on time, tests
    // call it directly.
    void expireOverdue(Clock::time_point now);

private:
    struct Link;
    // A request as asked: its work returns the call that hands its answer to done.
    struct Asked {
        std::string kind;
        std::chrono::milliseconds limit;
        std::function<std::function<void()>()> work;
        std::function<void()> noAnswer;
    };
    struct Request {
        uint64_t id;
        std::string kind;
        Clock::time_point givenUpAt;
        std::chrono::milliseconds limit;
        std::function<void()> noAnswer;
        bool givenUp = false;
    };

    bool startErased(Asked asked, WhenBusy whenBusy);
    void launch(Asked asked);
    void arrived(uint64_t id, std::function<void()> answer);
    void deliverReady();
    void armDeadline();

    Platform& m_platform;
    std::shared_ptr<Link> m_link;
    std::vector<Request> m_inFlight;
    std::vector<Asked> m_queued;  // at most one per kind, each waiting for its kind's end
    std::deque<std::function<void()>> m_ready;
    std::function<bool()> m_hold;
    uint64_t m_nextId = 1;
    QTimer* m_deadline = nullptr;
    QTimer* m_holdRetry = nullptr;
};

}  // namespace dwell
