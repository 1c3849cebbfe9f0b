#include "support/Files.h"

#include <fstream>
#include <iterator>

namespace dwell::test {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace dwell::test
