#pragma once
// How often each English word occurs in general US English: lines "word<TAB>count",
// commonest first, the count per billion words, lower case. Made at build time by
// make-english-frequencies from the unigrams of the US English language model that
// Debian's pocketsphinx-en-us carries (see CMakeLists.txt).

#include <string_view>

namespace dwell {

std::string_view englishFrequencies();

}  // namespace dwell
