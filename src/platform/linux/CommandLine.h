#pragma once
// Splitting a program's command line into words without a shell.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dwell {

// Splits cmdLine into words the way a POSIX shell splits a simple command: blanks separate
// words; single quotes keep everything literally; double quotes keep everything except that
// a backslash escapes $ ` " \ and a newline; an unquoted backslash keeps the next character.
// Nothing else is special: no variables, globs, command substitution, redirection or `;`.
// nullopt when a quote is left open or the line ends in a lone backslash.
std::optional<std::vector<std::string>> splitCommandLine(std::string_view cmdLine);

}  // namespace dwell
