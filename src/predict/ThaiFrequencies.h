#pragma once
// How often each Thai word occurs in real Thai text: lines "word<TAB>count", commonest
// first, UTF-8. Made at build time by make-thai-frequencies from the Thai translations
// that Debian packages carry (see CMakeLists.txt for which).

#include <string_view>

namespace dwell {

std::string_view thaiFrequencies();

}  // namespace dwell
