#pragma once
// The two options both programs answer before anything else, with no display needed:
// --help (or -h) and --version print their text and the program ends. Every other argument
// is ignored, as it always was: the panels are configured by the settings file only.

#include <optional>
#include <string>

namespace dwell {

// The text to print for the command line, or nothing when the program should start. The
// first of --help, -h and --version on the line wins. program: "tapdeck" or "clickdeck".
std::optional<std::string> commandLineAnswer(int argc, const char* const* argv,
                                             const char* program);

}  // namespace dwell
