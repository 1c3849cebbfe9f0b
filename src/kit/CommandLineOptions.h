#pragma once
// The options of both programs. --help (or -h) and --version are answered before anything
// else, with no display needed: they print their text and the program ends. --verbose turns
// the log's debug lines on. Every other argument is ignored, as it always was: the panels
// are configured by the settings file only.

#include <optional>
#include <string>

namespace dwell {

// The text to print for the command line, or nothing when the program should start. The
// first of --help, -h and --version on the line wins. program: "tapdeck" or "clickdeck".
std::optional<std::string> commandLineAnswer(int argc, const char* const* argv,
                                             const char* program);

// Whether --verbose is on the command line.
bool commandLineAsksForVerbose(int argc, const char* const* argv);

}  // namespace dwell
