#include "settings/SettingsFileFixture.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>

namespace dwell::test {

namespace {

constexpr int kSkipStatus = 77;
int g_report = -1;

void report(const std::string& text)
{
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t n = ::write(g_report, rest.data(), rest.size());
        if (n <= 0)
            return;
        rest.remove_prefix(std::size_t(n));
    }
}

}  // namespace

bool becomeNobody()
{
    return ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
}

bool asUnprivilegedUser(const std::function<bool()>& body)
{
    if (::geteuid() != 0)
        return body();
    const ChildOutcome outcome =
        inChild([&]() -> std::string { return becomeNobody() && body() ? "" : "the body failed"; });
    return outcome.end == ChildOutcome::End::Passed;
}

void skipChild(const std::string& reason)
{
    report(reason);
    ::_exit(kSkipStatus);
}

ChildOutcome inChild(const std::function<std::string()>& body, unsigned seconds)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return {ChildOutcome::End::Died, "no pipe"};
    const pid_t child = ::fork();
    if (child < 0)
        return {ChildOutcome::End::Died, "no fork"};
    if (child == 0) {
        ::close(pipe[0]);
        g_report = pipe[1];
        // SIGALRM's default action ends the child, whatever call it is stuck in.
        ::alarm(seconds);
        std::string failures;
        try {
            failures = body();
        } catch (const std::exception& e) {
            failures = std::string("threw: ") + e.what();
        }
        report(failures);
        ::_exit(failures.empty() ? 0 : 1);
    }
    ::close(pipe[1]);
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(pipe[0], buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        text.append(buffer, std::size_t(n));
    }
    ::close(pipe[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    if (WIFSIGNALED(status))
        return {WTERMSIG(status) == SIGALRM ? ChildOutcome::End::Hung : ChildOutcome::End::Died,
                text + " (signal " + std::to_string(WTERMSIG(status)) + ")"};
    switch (WEXITSTATUS(status)) {
    case 0:
        return {ChildOutcome::End::Passed, text};
    case kSkipStatus:
        return {ChildOutcome::End::Skipped, text};
    default:
        return {ChildOutcome::End::Failed, text};
    }
}

void expectPassed(const ChildOutcome& outcome)
{
    switch (outcome.end) {
    case ChildOutcome::End::Passed:
        return;
    case ChildOutcome::End::Skipped:
        GTEST_SKIP() << outcome.text;
    case ChildOutcome::End::Failed:
        ADD_FAILURE() << outcome.text;
        return;
    case ChildOutcome::End::Hung:
        ADD_FAILURE() << "hung, killed after its time: " << outcome.text;
        return;
    case ChildOutcome::End::Died:
        ADD_FAILURE() << "died: " << outcome.text;
        return;
    }
}

void mountPrivateTmpfs(const fs::path& folder, const char* size)
{
    if (::unshare(CLONE_NEWNS) != 0)
        skipChild(std::string("no mount namespace of our own (unshare: ") + std::strerror(errno)
                  + "): run as root, or where the container allows CLONE_NEWNS");
    // Nothing mounted here may reach the machine's own mount table.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        skipChild(std::string("cannot make the mounts private: ") + std::strerror(errno));
    const std::string options = std::string("size=") + size + ",mode=0755";
    if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
        skipChild(std::string("cannot mount a tmpfs: ") + std::strerror(errno));
}

}  // namespace dwell::test
