// Key latency on sway beside X11, measured the same way on both: from the keybd_event call
// to the character's byte in the file that a terminal's `cat` writes (foot on a private
// headless sway; xterm on a private Xvfb). Not a test: figures vary with the machine.
//
// Usage: wayland_key_latency [samples]   (default 100)

#include "SwaySession.h"

#include "platform/wayland/WaylandPlatform.h"
#include "platform/x11/X11Platform.h"
#include "support/XSession.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

long fileSize(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

// Taps Enter samples times (a terminal in line mode hands each line to cat at once); the
// microseconds from each press to its byte in file.
std::vector<double> measure(dwell::Platform& platform, const std::string& file, int samples)
{
    std::vector<double> out;
    for (int i = 0; i < samples; ++i) {
        const long before = fileSize(file);
        const auto start = Clock::now();
        platform.keybd_event(dwell::vk::Return, 0x1C, 0);
        while (fileSize(file) <= before) {
            if (Clock::now() - start > std::chrono::seconds(5))
                return out;
        }
        out.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        platform.keybd_event(dwell::vk::Return, 0x1C, dwell::KEYEVENTF_KEYUP);
    }
    return out;
}

void report(const char* name, std::vector<double> v)
{
    if (v.empty()) {
        std::printf("  %-28s no key arrived\n", name);
        return;
    }
    std::sort(v.begin(), v.end());
    std::printf("  %-28s median %7.0f us  p90 %7.0f us  max %7.0f us  (%zu samples)\n", name,
                median(v), v[v.size() * 9 / 10], v.back(), v.size());
}

}  // namespace

int main(int argc, char** argv)
{
    const int samples = argc > 1 ? std::max(5, std::atoi(argv[1])) : 100;
    std::printf("key latency, keybd_event to the byte in the terminal's cat file\n");
    {
        dwell::test::SwaySession sway;
        const std::string file = sway.dir() + "/typed.txt";
        sway.startFoot("target", "stty -icanon -echo; exec cat > " + file);
        dwell::PlatformStart started = dwell::createWaylandPlatform(sway.waylandSocket());
        if (!started.platform) {
            std::fprintf(stderr, "wayland_key_latency: %s\n", started.error.c_str());
            return 1;
        }
        report("sway 1.7, virtual keyboard", measure(*started.platform, file, samples));
    }
    {
        dwell::test::XSession x("us");
        const std::string file = x.tempDir() + "/typed.txt";
        x.startCatTerminal(file);
        std::string error;
        auto platform = dwell::createX11Platform(x.display(), error);
        if (!platform) {
            std::fprintf(stderr, "wayland_key_latency: %s\n", error.c_str());
            return 1;
        }
        report("Xvfb + openbox, XTest", measure(*platform, file, samples));
    }
    return 0;
}
