#include "launchers/ProgramStart.h"

#include "base/Messages.h"
#include "platform/Platform.h"

namespace dwell {

void startProgram(Platform& platform, const std::string& commandLine)
{
    std::string reason;
    // WinExec's answers of 31 and below are its failures.
    if (platform.WinExec(commandLine, SW_SHOW, &reason) <= 31)
        throw AppError("Cannot start " + commandLine + ": " + reason);
}

}  // namespace dwell
