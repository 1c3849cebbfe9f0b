#pragma once
// What every Platform of a Linux desktop answers the same way, whatever its display server:
// the services that need no display (programs, documents) and those that may wait (volume,
// CD door, shutdown, the session bus; run off the user-interface thread), and
// MapVirtualKey from the US key table. The X11 and Wayland platforms derive from it and add
// the keys, layouts, windows and pointer buttons of their own display server.

#include "platform/Platform.h"
#include "platform/UsKeyboard.h"
#include "platform/linux/LinuxServices.h"

#include <memory>
#include <string>

namespace dwell {

class LinuxPlatform : public Platform {
public:
    unsigned MapVirtualKey(unsigned code, unsigned mapType) final
    {
        return usMapVirtualKey(code, mapType);
    }
    unsigned WinExec(const std::string& cmdLine, int showCmd, std::string* reason) final
    {
        return m_services.WinExec(cmdLine, showCmd, reason);
    }
    bool ShellExecute(const std::string& file, int showCmd) final
    {
        return m_services.ShellExecute(file, showCmd);
    }
    std::shared_ptr<BlockingServices> blockingServices() final { return m_blocking; }

private:
    LinuxServices m_services;
    // Shared with the requests that run its calls, which may outlive this platform.
    std::shared_ptr<LinuxBlockingServices> m_blocking = std::make_shared<LinuxBlockingServices>();
};

}  // namespace dwell
