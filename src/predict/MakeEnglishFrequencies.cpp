// Build-time tool: takes how often each English word occurs from the unigrams of a speech
// recogniser's general US English language model (CMU Sphinx's trie binary, as Debian's
// pocketsphinx-en-us ships it) and writes them as a C++ source that defines
// dwell::englishFrequencies(): lines "word<TAB>count", commonest first, the count in
// occurrences per billion words.
//
//   make-english-frequencies OUTPUT.cpp MODEL.lm.bin
//
// Only words of lower-case letters with apostrophes inside are kept (no markers, initials
// or hyphenated words), and only the commonest kMaxWords of them.

#include "FrequencyListSource.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMaxWords = 60000;
// The model's log probabilities are in units of log base 1.0001.
const double kLogBase = std::log(1.0001);

uint32_t read32(const std::string& data, std::size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, data.data() + at, 4);  // the model is written little-endian
    return v;
}

float readFloat(const std::string& data, std::size_t at)
{
    float v = 0;
    std::memcpy(&v, data.data() + at, 4);
    return v;
}

bool plainWord(const std::string& w)
{
    if (w.empty() || w.front() == '\'' || w.back() == '\'')
        return false;
    if (w.size() == 1 && w != "a" && w != "i")
        return false;  // a letter alone is an initial
    for (char c : w)
        if (!((c >= 'a' && c <= 'z') || c == '\''))
            return false;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-english-frequencies OUTPUT.cpp MODEL.lm.bin\n");
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string data = buffer.str();
    // "Trie Language Model", the order, the n-gram counts, a word, the quantisation tables
    // of the higher orders (2^16 floats each: probability and back-off of each middle order,
    // probability of the highest), then the unigrams {float prob, float backoff, uint32
    // next} with one sentinel, the higher orders, and at the end the words: a length and
    // that many bytes of NUL-terminated strings in unigram order.
    static const char kHeader[] = "Trie Language Model";
    const std::size_t header = sizeof kHeader - 1;
    if (data.size() < header + 1 || data.compare(0, header, kHeader) != 0) {
        std::fprintf(stderr, "make-english-frequencies: %s is no trie language model\n", argv[2]);
        return 1;
    }
    const int order = static_cast<unsigned char>(data[header]);
    if (order < 1 || data.size() < header + 1 + 4 * order) {
        std::fprintf(stderr, "make-english-frequencies: %s is cut short\n", argv[2]);
        return 1;
    }
    const uint32_t unigrams = read32(data, header + 1);
    std::size_t at = header + 1 + 4 * order;
    if (order > 1)
        at += 4 + 4 * (std::size_t(2 * (order - 2) + 1) << 16);
    const std::size_t unigramsAt = at;
    // The word strings: find the length that reaches exactly the end of the file.
    std::size_t wordsAt = 0;
    for (std::size_t pos = data.size() - 4; pos > unigramsAt; --pos)
        if (pos + 4 + read32(data, pos) == data.size()) {
            wordsAt = pos + 4;
            break;
        }
    if (wordsAt == 0 || unigramsAt + 12 * (std::size_t(unigrams) + 1) > wordsAt) {
        std::fprintf(stderr, "make-english-frequencies: no words found in %s\n", argv[2]);
        return 1;
    }
    std::vector<std::pair<std::string, double>> words;
    std::size_t p = wordsAt;
    for (uint32_t i = 0; i < unigrams && p < data.size(); ++i) {
        const std::size_t end = data.find('\0', p);
        if (end == std::string::npos)
            break;
        std::string w = data.substr(p, end - p);
        p = end + 1;
        const double prob = std::exp(readFloat(data, unigramsAt + 12 * std::size_t(i)) * kLogBase);
        if (plainWord(w))
            words.emplace_back(std::move(w), prob);
    }
    std::stable_sort(words.begin(), words.end(),
                     [](const auto& x, const auto& y) { return x.second > y.second; });
    if (words.size() > kMaxWords)
        words.resize(kMaxWords);
    while (!words.empty() && std::lround(words.back().second * 1e9) < 1)
        words.pop_back();
    if (words.size() < 1000) {
        std::fprintf(stderr, "make-english-frequencies: only %zu words in %s\n", words.size(),
                     argv[2]);
        return 1;
    }

    std::vector<std::pair<std::string, long>> rows;
    rows.reserve(words.size());
    for (const auto& [w, prob] : words)
        rows.emplace_back(w, std::lround(prob * 1e9));
    if (!dwell::writeFrequencyList("make-english-frequencies", argv[1],
                                   "predict/EnglishFrequencies.h", "englishFrequencies", rows))
        return 1;
    std::printf("make-english-frequencies: %zu words\n", words.size());
    return 0;
}
