#pragma once
// For the build tools that make a word-frequency list: writes the list as a C++ source file
// whose function returns it as lines "word<TAB>count". Header-only: the tools link nothing
// of the program.

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace dwell {

// Writes rows (words escaped for a C++ string literal already, counts) to path as the body of
// `std::string_view <function>()` declared in header. False, with a line on standard error
// naming tool, when the file cannot be written.
template <typename Count>
bool writeFrequencyList(const char* tool, const char* path, const char* header,
                        const char* function,
                        const std::vector<std::pair<std::string, Count>>& rows)
{
    std::ofstream out(path, std::ios::binary);
    out << "// Made by " << tool << " at build time; do not edit.\n#include \"" << header
        << "\"\n\nnamespace dwell {\n\nstd::string_view " << function
        << "()\n{\n    static constexpr char kList[] =\n";
    for (const auto& [w, count] : rows)
        out << "        \"" << w << "\\t" << count << "\\n\"\n";
    out << "        \"\";\n    return {kList, sizeof kList - 1};\n}\n\n}  // namespace dwell\n";
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", tool, path);
        return false;
    }
    return true;
}

}  // namespace dwell
