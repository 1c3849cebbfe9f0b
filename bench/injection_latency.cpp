// Key injection latency: from the injecting call to the KeyPress arriving at a client.
//
// On a private Xvfb this program opens a window of its own, gives it the focus and listens
// for KeyPress. It then measures, in the same run, two ways of pressing the A key:
//   X11Platform  keybd_event(VK 'A', down) in this process
//   xdotool      `xdotool key a` started as a program, as a script would do it
// and prints the median of each and their ratio, and what one VkKeyScan lookup costs.
// Not a test: figures vary with the machine.
//
// Usage: injection_latency [samples]   (default 300 for X11Platform, a fifth for xdotool)

#include "platform/x11/X11Platform.h"
#include "support/KeyListener.h"
#include "support/XSession.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

using dwell::test::KeyListener;
using Clock = KeyListener::Clock;
using Micros = std::chrono::duration<double, std::micro>;

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

pid_t startXdotool(const std::string& display)
{
    const std::string displayEnv = "DISPLAY=" + display;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("DISPLAY=", 0) != 0)
            env.emplace_back(*e);
    env.push_back(displayEnv);
    std::vector<char*> envp;
    for (std::string& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    const char* argv[] = {"xdotool", "key", "a", nullptr};
    pid_t pid = -1;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, const_cast<char**>(argv), envp.data()) != 0)
        return -1;
    return pid;
}

}  // namespace

int main(int argc, char** argv)
{
    const int samples = argc > 1 ? std::max(5, std::atoi(argv[1])) : 300;
    const int xdotoolSamples = std::max(5, samples / 5);

    dwell::test::XSession session("us");
    KeyListener listener(session.display());
    std::string error;
    auto platform = dwell::createX11Platform(session.display(), error);
    if (!listener.ok() || !platform) {
        std::fprintf(stderr, "injection_latency: %s\n", error.c_str());
        return 1;
    }
    listener.takeFocus();

    std::vector<double> ours;
    for (int i = 0; i < samples; ++i) {
        Clock::time_point arrived;
        const auto start = Clock::now();
        platform->keybd_event('A', 0x1E, 0);
        if (!listener.waitForPress(arrived)) {
            std::fprintf(stderr, "injection_latency: no KeyPress from X11Platform\n");
            return 1;
        }
        ours.push_back(Micros(arrived - start).count());
        platform->keybd_event('A', 0x1E, dwell::KEYEVENTF_KEYUP);
        listener.waitForRelease(arrived);
    }

    std::vector<double> theirs;
    for (int i = 0; i < xdotoolSamples; ++i) {
        Clock::time_point arrived;
        const auto start = Clock::now();
        const pid_t pid = startXdotool(session.display());
        if (pid < 0) {
            std::fprintf(stderr, "injection_latency: cannot start xdotool\n");
            return 1;
        }
        const bool got = listener.waitForPress(arrived);
        int status;
        waitpid(pid, &status, 0);
        if (!got) {
            std::fprintf(stderr, "injection_latency: no KeyPress from xdotool\n");
            return 1;
        }
        theirs.push_back(Micros(arrived - start).count());
        listener.drain();
    }

    // SendKeys asks VkKeyScan for every character it types: its cost adds to each key.
    std::vector<double> lookups;
    for (int i = 0; i < samples; ++i) {
        const auto start = Clock::now();
        platform->VkKeyScan(U'a' + static_cast<char32_t>(i % 26));
        lookups.push_back(Micros(Clock::now() - start).count());
    }

    const double a = median(ours), b = median(theirs);
    std::printf("key injection latency, call to client KeyPress (Xvfb %s)\n",
                session.display().c_str());
    std::printf("  X11Platform keybd_event  median %9.1f us  (%d samples)\n", a, samples);
    std::printf("  xdotool key              median %9.1f us  (%d samples)\n", b, xdotoolSamples);
    std::printf("  ratio xdotool / X11Platform: %.1f\n", a > 0 ? b / a : 0.0);
    std::printf("  VkKeyScan lookup         median %9.1f us  (%d samples)\n", median(lookups),
                samples);
    return 0;
}
