// The wave-output volume as the volume of the sound server's default sink (PulseAudio, or
// PipeWire's pulse server). Each call connects, does its one thing and disconnects within
// limits::kSoundServer; the panels make these calls off their thread, so a missing or hung
// server never freezes them.
//
// libpulse is loaded at the first volume call, not linked: it drags in a sound-file stack
// (libsndfile, FLAC, Vorbis, Opus, MP3 codecs) that every start of the programs would
// otherwise map and relocate, for two buttons of one keyboard. Without the library the
// calls fail the way they do without a sound server.

#include "LinuxServices.h"

#include <pulse/pulseaudio.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

namespace dwell {
namespace {

// The libpulse functions used here, typed from its header.
struct PulseApi {
    decltype(&::pa_mainloop_new) mainloop_new;
    decltype(&::pa_mainloop_get_api) mainloop_get_api;
    decltype(&::pa_mainloop_prepare) mainloop_prepare;
    decltype(&::pa_mainloop_poll) mainloop_poll;
    decltype(&::pa_mainloop_dispatch) mainloop_dispatch;
    decltype(&::pa_mainloop_free) mainloop_free;
    decltype(&::pa_context_new) context_new;
    decltype(&::pa_context_connect) context_connect;
    decltype(&::pa_context_get_state) context_get_state;
    decltype(&::pa_context_disconnect) context_disconnect;
    decltype(&::pa_context_unref) context_unref;
    decltype(&::pa_context_get_sink_info_by_name) context_get_sink_info_by_name;
    decltype(&::pa_context_set_sink_volume_by_name) context_set_sink_volume_by_name;
    decltype(&::pa_operation_get_state) operation_get_state;
    decltype(&::pa_operation_cancel) operation_cancel;
    decltype(&::pa_operation_unref) operation_unref;
};

template <typename Function>
bool resolve(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// Loads libpulse once; null when it or one of its functions is missing. The library stays
// loaded for the rest of the run: a later call needs it again.
const PulseApi* pulseApi()
{
    static const std::optional<PulseApi> api = []() -> std::optional<PulseApi> {
        void* library = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return std::nullopt;
        PulseApi a{};
        const bool complete =
            resolve(library, "pa_mainloop_new", a.mainloop_new)
            && resolve(library, "pa_mainloop_get_api", a.mainloop_get_api)
            && resolve(library, "pa_mainloop_prepare", a.mainloop_prepare)
            && resolve(library, "pa_mainloop_poll", a.mainloop_poll)
            && resolve(library, "pa_mainloop_dispatch", a.mainloop_dispatch)
            && resolve(library, "pa_mainloop_free", a.mainloop_free)
            && resolve(library, "pa_context_new", a.context_new)
            && resolve(library, "pa_context_connect", a.context_connect)
            && resolve(library, "pa_context_get_state", a.context_get_state)
            && resolve(library, "pa_context_disconnect", a.context_disconnect)
            && resolve(library, "pa_context_unref", a.context_unref)
            && resolve(library, "pa_context_get_sink_info_by_name", a.context_get_sink_info_by_name)
            && resolve(library, "pa_context_set_sink_volume_by_name",
                       a.context_set_sink_volume_by_name)
            && resolve(library, "pa_operation_get_state", a.operation_get_state)
            && resolve(library, "pa_operation_cancel", a.operation_cancel)
            && resolve(library, "pa_operation_unref", a.operation_unref);
        if (!complete) {
            dlclose(library);
            return std::nullopt;
        }
        return a;
    }();
    return api ? &*api : nullptr;
}

using Clock = std::chrono::steady_clock;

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
    PulseSession() : m_pa(pulseApi()), m_deadline(Clock::now() + limits::kSoundServer)
    {
        if (!m_pa)
            return;
        m_loop = m_pa->mainloop_new();
        if (!m_loop)
            return;
        m_context = m_pa->context_new(m_pa->mainloop_get_api(m_loop), "Dwellpad");
        if (!m_context)
            return;
        // Never start a sound server just to set a volume.
        if (m_pa->context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return;
        m_ready = runUntil([this] {
                      const pa_context_state_t s = m_pa->context_get_state(m_context);
                      return s == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(s);
                  })
                  && m_pa->context_get_state(m_context) == PA_CONTEXT_READY;
    }

    ~PulseSession()
    {
        if (m_context) {
            m_pa->context_disconnect(m_context);
            m_pa->context_unref(m_context);
        }
        if (m_loop)
            m_pa->mainloop_free(m_loop);
    }

    PulseSession(const PulseSession&) = delete;
    PulseSession& operator=(const PulseSession&) = delete;

    bool ready() const { return m_ready; }
    const PulseApi& api() const { return *m_pa; }
    pa_context* context() const { return m_context; }

    // Runs the loop until done() holds, the time limit passes or the connection fails.
    bool runUntil(const std::function<bool()>& done)
    {
        while (!done()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::microseconds>(m_deadline - Clock::now());
            if (left.count() <= 0)
                return false;
            if (m_pa->mainloop_prepare(m_loop, static_cast<int>(left.count())) < 0
                || m_pa->mainloop_poll(m_loop) < 0 || m_pa->mainloop_dispatch(m_loop) < 0)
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
            runUntil([this, op] { return m_pa->operation_get_state(op) != PA_OPERATION_RUNNING; });
        if (!done)
            m_pa->operation_cancel(op);
        m_pa->operation_unref(op);
        return done;
    }

private:
    const PulseApi* m_pa;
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
    pa_operation* op = pulse.api().context_get_sink_info_by_name(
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

bool LinuxBlockingServices::waveOutGetVolume(uint32_t& volume)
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

void LinuxBlockingServices::waveOutSetVolume(uint32_t volume)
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
    pulse.finish(pulse.api().context_set_sink_volume_by_name(pulse.context(), "@DEFAULT_SINK@",
                                                             &target, nullptr, nullptr));
}

}  // namespace dwell
