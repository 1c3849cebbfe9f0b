#pragma once
// Files the tests read back: what a program under test wrote, logged or typed.

#include <string>

namespace dwell::test {

// Reads a whole file as it is now; empty when it is missing.
std::string readFile(const std::string& path);

}  // namespace dwell::test
