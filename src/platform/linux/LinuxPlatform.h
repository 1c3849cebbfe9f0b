#pragma once
// What every Platform of a Linux desktop answers the same way, whatever its display server:
// the services that need no display (programs, documents, volume, CD door, shutdown), and
// MapVirtualKey from the US key table. The X11 and Wayland platforms derive from it and add
// the keys, layouts, windows and pointer buttons of their own display server.

#include "platform/Platform.h"
#include "platform/UsKeyboard.h"
#include "platform/linux/LinuxServices.h"

namespace dwell {

class LinuxPlatform : public Platform {
public:
    unsigned MapVirtualKey(unsigned code, unsigned mapType) final
    {
        return usMapVirtualKey(code, mapType);
    }
    unsigned WinExec(const std::string& cmdLine, int showCmd) final
    {
        return m_services.WinExec(cmdLine, showCmd);
    }
    bool ShellExecute(const std::string& file, int showCmd) final
    {
        return m_services.ShellExecute(file, showCmd);
    }
    std::string CdDoorCommand(CdDoor command) final { return m_services.CdDoorCommand(command); }
    bool waveOutGetVolume(uint32_t& volume) final { return m_services.waveOutGetVolume(volume); }
    void waveOutSetVolume(uint32_t volume) final { m_services.waveOutSetVolume(volume); }
    bool ExitWindowsEx(unsigned flags) final { return m_services.ExitWindowsEx(flags); }

private:
    LinuxServices m_services;
};

}  // namespace dwell
