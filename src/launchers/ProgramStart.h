#pragma once
// Starting a program on the user's word, for every button that starts one: a start that
// fails says why in the program's error box, in the system's words.

#include <string>

namespace dwell {

class Platform;

// Starts commandLine through the platform (WinExec, no shell). A start that fails raises
// AppError "Cannot start <commandLine>: <reason>", which the handler's guard shows.
void startProgram(Platform& platform, const std::string& commandLine);

}  // namespace dwell
