#pragma once
// The programs' log: standard error, one line per event, after the program's name
// ("tapdeck: the sound server: ..."), so that every failure the programs meet, shown in a
// box or not, leaves a trace a user or a session's journal keeps.

#include <cerrno>  // program_invocation_short_name
#include <cstdio>
#include <string>

namespace dwell {

inline void logLine(const std::string& text)
{
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, text.c_str());
}

}  // namespace dwell
