// The CD door through the kernel's CD-ROM interface; shutting down or restarting through
// systemd-logind, which asks the user for permission (polkit) where that is needed; and
// whether the session bus answers at all.

#include "BusCall.h"
#include "LinuxServices.h"

#include "base/Messages.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace dwell {
namespace {

constexpr const char* kCdDevice = "/dev/cdrom";

constexpr BusMethod logindMethod(const char* member)
{
    return {"org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
            member};
}

// Any name will do: the question is only whether the bus answers. This one is the name a
// notification area of the StatusNotifier kind registers.
constexpr BusMethod kNameHasOwner = {"org.freedesktop.DBus", "/org/freedesktop/DBus",
                                     "org.freedesktop.DBus", "NameHasOwner"};
constexpr const char* kNotificationWatcher = "org.kde.StatusNotifierWatcher";

}  // namespace

std::string LinuxBlockingServices::CdDoorCommand(CdDoor command)
{
    // Without O_NONBLOCK the open waits for a medium, and fails on an empty drive.
    const int fd = open(kCdDevice, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::string(kCdDevice) + ": " + std::strerror(errno);
    const int rc = ioctl(fd, command == CdDoor::Open ? CDROMEJECT : CDROMCLOSETRAY, 0);
    const int error = errno;
    close(fd);
    return rc < 0 ? std::string(kCdDevice) + ": " + std::strerror(error) : std::string();
}

std::string LinuxBlockingServices::ExitWindowsEx(unsigned flags)
{
    const char* member = nullptr;
    if (flags & EWX_REBOOT)
        member = "Reboot";
    else if (flags & EWX_SHUTDOWN)
        member = "PowerOff";
    else
        return "no shutdown or restart was asked for";

    // Interactive: polkit may ask the user first. The whole request, connecting to the
    // system bus included, has the one limit.
    const BusOutcome outcome =
        callBusMethod(BusKind::System, logindMethod(member), true, true, limits::kLoginManager);
    switch (outcome.end) {
    case BusOutcome::End::Answered:
        return {};
    case BusOutcome::End::Refused:
        return outcome.text;
    case BusOutcome::End::Unreachable:
        return "cannot reach the login manager on the system bus (" + outcome.text + ")";
    case BusOutcome::End::TimedOut:
        break;
    }
    return "the login manager did not answer within " + secondsText(limits::kLoginManager);
}

std::string LinuxBlockingServices::probeSessionBus()
{
    const BusOutcome outcome =
        callBusMethod(BusKind::Session, kNameHasOwner, std::string(kNotificationWatcher), false,
                      limits::kSessionBus);
    switch (outcome.end) {
    case BusOutcome::End::Answered:
    case BusOutcome::End::Refused:  // an answer all the same
        return {};
    case BusOutcome::End::Unreachable:
        return "cannot reach the session bus (" + outcome.text + ")";
    case BusOutcome::End::TimedOut:
        break;
    }
    return "the session bus did not answer within " + secondsText(limits::kSessionBus);
}

}  // namespace dwell
