// The wave-output volume as the volume of the sound server's default sink (PulseAudio, or
// PipeWire's pulse server). Each call connects, does its one thing and disconnects, with
// short time limits: a missing or hung server must never freeze a panel.

#include "LinuxServices.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

namespace dwell {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kTimeLimit = std::chrono::milliseconds(1500);

constexpr uint32_t kWaveMax = 0xFFFF;

pa_volume_t toPulse(uint32_t level)
{
    return static_cast<pa_volume_t>((uint64_t{level} * PA_VOLUME_NORM + kWaveMax / 2) / kWaveMax);
}

uint32_t toWave(pa_volume_t volume)
{
    const uint64_t v = std::min<uint64_t>(volume, PA_VOLUME_NORM);
    return static_cast<uint32_t>((v * kWaveMax + PA_VOLUME_NORM / 2) / PA_VOLUME_NORM);
}

enum class Side { Left, Right, Both };

Side sideOf(pa_channel_position_t p)
{
    switch (p) {
    case PA_CHANNEL_POSITION_FRONT_LEFT:
    case PA_CHANNEL_POSITION_REAR_LEFT:
    case PA_CHANNEL_POSITION_FRONT_LEFT_OF_CENTER:
    case PA_CHANNEL_POSITION_SIDE_LEFT:
    case PA_CHANNEL_POSITION_TOP_FRONT_LEFT:
    case PA_CHANNEL_POSITION_TOP_REAR_LEFT:
        return Side::Left;
    case PA_CHANNEL_POSITION_FRONT_RIGHT:
    case PA_CHANNEL_POSITION_REAR_RIGHT:
    case PA_CHANNEL_POSITION_FRONT_RIGHT_OF_CENTER:
    case PA_CHANNEL_POSITION_SIDE_RIGHT:
    case PA_CHANNEL_POSITION_TOP_FRONT_RIGHT:
    case PA_CHANNEL_POSITION_TOP_REAR_RIGHT:
        return Side::Right;
    default:
        return Side::Both;
    }
}

// One connection to the sound server with its own main loop, driven synchronously.
class PulseSession {
public:
    PulseSession() : m_deadline(Clock::now() + kTimeLimit)
    {
        m_loop = pa_mainloop_new();
        if (!m_loop)
            return;
        m_context = pa_context_new(pa_mainloop_get_api(m_loop), "Dwellpad");
        if (!m_context)
            return;
        // Never start a sound server just to set a volume.
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return;
        m_ready = runUntil([this] {
                      const pa_context_state_t s = pa_context_get_state(m_context);
                      return s == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(s);
                  })
                  && pa_context_get_state(m_context) == PA_CONTEXT_READY;
    }

    ~PulseSession()
    {
        if (m_context) {
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
        }
        if (m_loop)
            pa_mainloop_free(m_loop);
    }

    PulseSession(const PulseSession&) = delete;
    PulseSession& operator=(const PulseSession&) = delete;

    bool ready() const { return m_ready; }
    pa_context* context() const { return m_context; }

    // Runs the loop until done() holds, the time limit passes or the connection fails.
    bool runUntil(const std::function<bool()>& done)
    {
        while (!done()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::microseconds>(m_deadline - Clock::now());
            if (left.count() <= 0)
                return false;
            if (pa_mainloop_prepare(m_loop, static_cast<int>(left.count())) < 0
                || pa_mainloop_poll(m_loop) < 0 || pa_mainloop_dispatch(m_loop) < 0)
                return false;
        }
        return true;
    }

    // Waits for an operation to finish; false when it did not in time.
    bool finish(pa_operation* op)
    {
        if (!op)
            return false;
        const bool done =
            runUntil([op] { return pa_operation_get_state(op) != PA_OPERATION_RUNNING; });
        if (!done)
            pa_operation_cancel(op);
        pa_operation_unref(op);
        return done;
    }

private:
    Clock::time_point m_deadline;
    pa_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    bool m_ready = false;
};

struct SinkVolume {
    pa_cvolume volume;
    pa_channel_map map;
};

std::optional<SinkVolume> defaultSinkVolume(PulseSession& pulse)
{
    std::optional<SinkVolume> result;
    // "@DEFAULT_SINK@" is resolved by the server: no separate server-info round trip.
    pa_operation* op = pa_context_get_sink_info_by_name(
        pulse.context(), "@DEFAULT_SINK@",
        [](pa_context*, const pa_sink_info* info, int eol, void* data) {
            if (eol == 0 && info)
                *static_cast<std::optional<SinkVolume>*>(data) =
                    SinkVolume{info->volume, info->channel_map};
        },
        &result);
    if (!pulse.finish(op))
        return std::nullopt;
    return result;
}

}  // namespace

bool LinuxServices::waveOutGetVolume(uint32_t& volume)
{
    PulseSession pulse;
    if (!pulse.ready())
        return false;
    const std::optional<SinkVolume> sink = defaultSinkVolume(pulse);
    if (!sink || sink->volume.channels == 0)
        return false;
    pa_volume_t left = 0, right = 0;
    for (unsigned i = 0; i < sink->volume.channels; ++i) {
        const pa_volume_t v = sink->volume.values[i];
        const Side side = i < sink->map.channels ? sideOf(sink->map.map[i]) : Side::Both;
        if (side != Side::Right)
            left = std::max(left, v);
        if (side != Side::Left)
            right = std::max(right, v);
    }
    volume = toWave(left) | (toWave(right) << 16);
    return true;
}

void LinuxServices::waveOutSetVolume(uint32_t volume)
{
    PulseSession pulse;
    if (!pulse.ready())
        return;
    const std::optional<SinkVolume> sink = defaultSinkVolume(pulse);
    if (!sink || sink->volume.channels == 0)
        return;
    const pa_volume_t left = toPulse(volume & 0xFFFF);
    const pa_volume_t right = toPulse(volume >> 16);
    pa_cvolume target = sink->volume;
    for (unsigned i = 0; i < target.channels; ++i) {
        const Side side = i < sink->map.channels ? sideOf(sink->map.map[i]) : Side::Both;
        target.values[i] = side == Side::Left    ? left
                           : side == Side::Right ? right
                                                 : static_cast<pa_volume_t>((left + right) / 2);
    }
    pulse.finish(pa_context_set_sink_volume_by_name(pulse.context(), "@DEFAULT_SINK@", &target,
                                                    nullptr, nullptr));
}

}  // namespace dwell
