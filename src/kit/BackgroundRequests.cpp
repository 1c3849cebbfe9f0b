#include "kit/BackgroundRequests.h"

#include "base/Log.h"
#include "base/Messages.h"
#include "platform/Platform.h"

#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <mutex>

namespace dwell {

namespace {

// How often held answers look again whether they may come.
constexpr int kHoldRetryMs = 100;

// Every request is a call to a service outside the program (the sound server, the login
// manager, the CD drive), so its lines are the platform's.
void logRequest(const std::string& kind, const std::string& what)
{
    log::warning(log::Category::Platform, kind + ": " + what);
}

}  // namespace

// What the work on the other threads holds of this object: the object itself while it
// lives, nothing once it is gone. The mutex makes "still here? then queue the answer" one
// step, so that no answer is queued to an object half destroyed.
struct BackgroundRequests::Link {
    std::mutex mutex;
    BackgroundRequests* owner;

    void post(uint64_t id, std::function<void()> answer)
    {
        const std::lock_guard lock(mutex);
        if (!owner)
            return;
        // Queued to the owner: Qt drops the call if the owner is destroyed before it runs.
        BackgroundRequests* target = owner;
        QMetaObject::invokeMethod(
            target, [target, id, answer = std::move(answer)] { target->arrived(id, answer); },
            Qt::QueuedConnection);
    }
};

BackgroundRequests::BackgroundRequests(Platform& platform, QObject* parent)
    : QObject(parent), m_platform(platform), m_link(std::make_shared<Link>())
{
    m_link->owner = this;
    m_deadline = new QTimer(this);
    m_deadline->setSingleShot(true);
    m_deadline->setTimerType(Qt::PreciseTimer);
    connect(m_deadline, &QTimer::timeout, this, [this] { expireOverdue(Clock::now()); });
    m_holdRetry = new QTimer(this);
    m_holdRetry->setSingleShot(true);
    m_holdRetry->setInterval(kHoldRetryMs);
    connect(m_holdRetry, &QTimer::timeout, this, &BackgroundRequests::deliverReady);
}

BackgroundRequests::~BackgroundRequests()
{
    const std::lock_guard lock(m_link->mutex);
    m_link->owner = nullptr;
}

bool BackgroundRequests::inFlight(const char* kind) const
{
    return std::any_of(m_inFlight.begin(), m_inFlight.end(),
                       [&](const Request& r) { return r.kind == kind; });
}

bool BackgroundRequests::refuses(const char* kind) const
{
    if (!inFlight(kind))
        return false;
    logRequest(kind, "the last request has not ended yet; this one is refused");
    return true;
}

bool BackgroundRequests::startErased(Asked asked, WhenBusy whenBusy)
{
    if (inFlight(asked.kind.c_str())) {
        const bool queued = std::any_of(m_queued.begin(), m_queued.end(),
                                        [&](const Asked& q) { return q.kind == asked.kind; });
        if (whenBusy == WhenBusy::QueueOnce && !queued) {
            m_queued.push_back(std::move(asked));
            return true;
        }
        logRequest(asked.kind, queued ? "one request waits to start already; this one is refused"
                                   : "the last request has not ended yet; this one is refused");
        return false;
    }
    launch(std::move(asked));
    return true;
}

void BackgroundRequests::launch(Asked asked)
{
    const uint64_t id = m_nextId++;
    m_inFlight.push_back({id, asked.kind, Clock::now() + asked.limit + kGrace, asked.limit,
                          std::move(asked.noAnswer)});
    armDeadline();
    m_platform.runOffThread(
        [link = m_link, id, work = std::move(asked.work)] { link->post(id, work()); });
}

void BackgroundRequests::arrived(uint64_t id, std::function<void()> answer)
{
    const auto it = std::find_if(m_inFlight.begin(), m_inFlight.end(),
                                 [id](const Request& r) { return r.id == id; });
    if (it == m_inFlight.end())
        return;
    const bool givenUp = it->givenUp;
    const std::string kind = it->kind;
    m_inFlight.erase(it);
    armDeadline();
    // The kind's work has ended: the request waiting for that starts now.
    const auto next = std::find_if(m_queued.begin(), m_queued.end(),
                                   [&](const Asked& q) { return q.kind == kind; });
    if (next != m_queued.end()) {
        Asked asked = std::move(*next);
        m_queued.erase(next);
        launch(std::move(asked));
    }
    if (givenUp) {
        logRequest(kind, "the answer came after the request was given up; it is dropped");
        return;
    }
    m_ready.push_back(std::move(answer));
    deliverReady();
}

void BackgroundRequests::expireOverdue(Clock::time_point now)
{
    for (Request& r : m_inFlight) {
        if (r.givenUp || r.givenUpAt > now)
            continue;
        r.givenUp = true;
        logRequest(r.kind, "no answer within " + secondsText(r.limit) + "; the request is given up");
        m_ready.push_back(std::move(r.noAnswer));
    }
    armDeadline();
    deliverReady();
}

void BackgroundRequests::deliverReady()
{
    // One at a time, taken off the queue before it runs: an answer may open a box, and the
    // event loop of that box may bring further answers here.
    while (!m_ready.empty()) {
        if (m_hold && m_hold()) {
            m_holdRetry->start();
            return;
        }
        std::function<void()> answer = std::move(m_ready.front());
        m_ready.pop_front();
        answer();
    }
}

void BackgroundRequests::armDeadline()
{
    std::optional<Clock::time_point> next;
    for (const Request& r : m_inFlight)
        if (!r.givenUp && (!next || r.givenUpAt < *next))
            next = r.givenUpAt;
    if (!next) {
        m_deadline->stop();
        return;
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now());
    m_deadline->start(static_cast<int>(std::max<int64_t>(0, wait.count())));
}

}  // namespace dwell
