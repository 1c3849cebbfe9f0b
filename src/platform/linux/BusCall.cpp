#include "BusCall.h"

#include <systemd/sd-bus.h>

#include <cerrno>
#include <cstring>

namespace dwell {
namespace {

using Clock = std::chrono::steady_clock;

struct Reply {
    bool arrived = false;
    BusOutcome outcome{BusOutcome::End::Answered, {}};
};

int onReply(sd_bus_message* message, void* data, sd_bus_error*)
{
    auto* reply = static_cast<Reply*>(data);
    reply->arrived = true;
    if (const sd_bus_error* error = sd_bus_message_get_error(message)) {
        // sd-bus answers a call itself when the connection ends under it.
        const bool local = sd_bus_error_has_name(error, SD_BUS_ERROR_NO_REPLY);
        reply->outcome = {local ? BusOutcome::End::Unreachable : BusOutcome::End::Refused,
                          error->message ? error->message : error->name};
    }
    return 0;
}

int openBus(BusKind kind, sd_bus** bus)
{
    // Both only start connecting: authentication and Hello happen in the loop below.
    return kind == BusKind::System ? sd_bus_open_system(bus) : sd_bus_open_user(bus);
}

int append(sd_bus_message* call, const BusArgument& argument)
{
    if (const bool* b = std::get_if<bool>(&argument))
        return sd_bus_message_append(call, "b", static_cast<int>(*b));
    if (const std::string* s = std::get_if<std::string>(&argument))
        return sd_bus_message_append(call, "s", s->c_str());
    return 0;
}

uint64_t microsecondsUntil(Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<uint64_t>(left.count()) : 0;
}

BusOutcome unreachable(int negativeErrno)
{
    return {BusOutcome::End::Unreachable, std::strerror(-negativeErrno)};
}

}  // namespace

BusOutcome callBusMethod(BusKind kind, const BusMethod& method, const BusArgument& argument,
                         bool interactive, std::chrono::milliseconds limit)
{
    const Clock::time_point deadline = Clock::now() + limit;
    sd_bus* bus = nullptr;
    if (const int r = openBus(kind, &bus); r < 0)
        return unreachable(r);

    BusOutcome outcome{BusOutcome::End::TimedOut, {}};
    sd_bus_message* call = nullptr;
    sd_bus_slot* slot = nullptr;
    Reply reply;
    int r = sd_bus_message_new_method_call(bus, &call, method.destination, method.path,
                                           method.interface, method.member);
    if (r >= 0)
        r = append(call, argument);
    if (r >= 0 && interactive)
        r = sd_bus_message_set_allow_interactive_authorization(call, 1);
    // sd-bus's own limit for the call lies beyond ours, so that ours is the one that ends it.
    if (r >= 0)
        r = sd_bus_call_async(bus, &slot, call, onReply, &reply,
                              microsecondsUntil(deadline) + 1'000'000);
    if (r < 0)
        outcome = unreachable(r);
    while (r >= 0 && !reply.arrived) {
        const uint64_t left = microsecondsUntil(deadline);
        if (left == 0)
            break;
        r = sd_bus_process(bus, nullptr);
        if (r < 0) {
            outcome = unreachable(r);
            break;
        }
        if (r > 0)
            continue;
        r = sd_bus_wait(bus, left);
        if (r == -EINTR)
            r = 0;
        if (r < 0)
            outcome = unreachable(r);
    }
    if (reply.arrived)
        outcome = reply.outcome;
    sd_bus_slot_unref(slot);
    sd_bus_message_unref(call);
    // Not flush: a bus that takes nothing would hold the flush up.
    sd_bus_close_unref(bus);
    return outcome;
}

}  // namespace dwell
