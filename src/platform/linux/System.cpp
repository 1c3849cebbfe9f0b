// The CD door through the kernel's CD-ROM interface, and shutting down or restarting through
// systemd-logind, which asks the user for permission (polkit) where that is needed.

#include "LinuxServices.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

namespace dwell {
namespace {

constexpr const char* kCdDevice = "/dev/cdrom";

// A shutdown request is waited for only briefly: the reply says whether it was accepted,
// and the panels must not freeze on a slow bus.
constexpr uint64_t kLogindTimeoutUs = 5'000'000;

}  // namespace

std::string LinuxServices::CdDoorCommand(CdDoor command)
{
    // Without O_NONBLOCK the open waits for a medium, and fails on an empty drive.
    const int fd = open(kCdDevice, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    const int rc = ioctl(fd, command == CdDoor::Open ? CDROMEJECT : CDROMCLOSETRAY, 0);
    const int error = errno;
    close(fd);
    return rc < 0 ? std::strerror(error) : std::string();
}

bool LinuxServices::ExitWindowsEx(unsigned flags)
{
    const char* method = nullptr;
    if (flags & EWX_REBOOT)
        method = "Reboot";
    else if (flags & EWX_SHUTDOWN)
        method = "PowerOff";
    else
        return false;

    // sd_bus_open_system honours DBUS_SYSTEM_BUS_ADDRESS.
    sd_bus* bus = nullptr;
    if (sd_bus_open_system(&bus) < 0)
        return false;
    sd_bus_message* call = nullptr;
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    bool accepted = false;
    if (sd_bus_message_new_method_call(bus, &call, "org.freedesktop.login1",
                                       "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                       method)
            >= 0
        && sd_bus_message_append(call, "b", 1) >= 0 &&  // interactive: polkit may ask the user
        sd_bus_message_set_allow_interactive_authorization(call, 1) >= 0)
        accepted = sd_bus_call(bus, call, kLogindTimeoutUs, &error, &reply) >= 0;
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_message_unref(call);
    sd_bus_flush_close_unref(bus);
    return accepted;
}

}  // namespace dwell
