#include "base/Log.h"

#include "base/Ascii.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace dwell::log {
namespace {

constexpr std::array<std::string_view, 4> kNames = {"platform", "settings", "keys", "panels"};

// One bit per category. Atomic: the Wayland window list logs from a thread of its own.
std::atomic<unsigned> g_debugMask{0};

std::mutex g_sinkMutex;
LogCapture::Sink g_sink;  // empty: standard error

unsigned bit(Category category)
{
    return 1u << static_cast<unsigned>(category);
}

void write(Category category, Level level, std::string_view text)
{
    std::lock_guard lock(g_sinkMutex);
    if (g_sink) {
        g_sink(category, level, text);
        return;
    }
    // One write per line, so that lines of two threads never interleave.
    std::string line = program_invocation_short_name;
    line.append(": ").append(name(category)).append(": ");
    if (level == Level::Warning)
        line.append("warning: ");
    line.append(text).push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

std::string_view name(Category category)
{
    return kNames[static_cast<size_t>(category)];
}

void enableDebug(std::string_view wanted)
{
    auto is = [&](std::string_view word) { return ascii::equalsIgnoringCase(wanted, word); };
    if (wanted.empty() || is("0") || is("no")) {
        g_debugMask = 0;
        return;
    }
    if (is("1") || is("all") || is("yes")) {
        g_debugMask = (1u << kNames.size()) - 1;
        return;
    }
    unsigned mask = 0;
    std::string_view rest = wanted;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        for (size_t i = 0; i < kNames.size(); ++i)
            if (ascii::equalsIgnoringCase(item, kNames[i]))
                mask |= 1u << i;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    g_debugMask = mask;
}

void enableDebugFromEnvironment()
{
    if (const char* wanted = std::getenv("DWELLPAD_DEBUG"))
        enableDebug(wanted);
}

bool debugEnabled(Category category)
{
    return (g_debugMask & bit(category)) != 0;
}

void warning(Category category, std::string_view text)
{
    write(category, Level::Warning, text);
}

void debug(Category category, std::string_view text)
{
    if (debugEnabled(category))
        write(category, Level::Debug, text);
}

LogCapture::LogCapture(Sink sink)
{
    std::lock_guard lock(g_sinkMutex);
    m_previous = std::move(g_sink);
    g_sink = std::move(sink);
}

LogCapture::~LogCapture()
{
    std::lock_guard lock(g_sinkMutex);
    g_sink = std::move(m_previous);
}

}  // namespace dwell::log
