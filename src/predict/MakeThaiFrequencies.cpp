// Build-time tool: counts the Thai words of real Thai text, the translations (msgstr) in
// gettext .mo files, split into words by libthai's word breaker, and writes them as a C++
// source that defines dwell::thaiFrequencies().
//
//   make-thai-frequencies OUTPUT.cpp FILE.mo...
//
// A missing or unreadable file is an error: a list made from less text than the build
// names would quietly rank Thai words worse.

#include <thai/thwbrk.h>

#include "FrequencyListSource.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Words met fewer times than this are left out.
constexpr unsigned kMinCount = 1;

uint32_t read32(const std::string& data, size_t at, bool swap)
{
    if (at + 4 > data.size())
        return 0;
    uint32_t v = static_cast<unsigned char>(data[at])
                 | static_cast<unsigned char>(data[at + 1]) << 8
                 | static_cast<unsigned char>(data[at + 2]) << 16
                 | static_cast<uint32_t>(static_cast<unsigned char>(data[at + 3])) << 24;
    if (swap)
        v = (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
    return v;
}

// The translations of a .mo file, or false when it is none.
bool translations(const std::string& path, std::vector<std::string>& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string data = buffer.str();
    const uint32_t magic = read32(data, 0, false);
    bool swap;
    if (magic == 0x950412de)
        swap = false;
    else if (magic == 0xde120495)
        swap = true;
    else
        return false;
    const uint32_t count = read32(data, 8, swap);
    const uint32_t table = read32(data, 16, swap);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t length = read32(data, table + 8 * i, swap);
        const uint32_t offset = read32(data, table + 8 * i + 4, swap);
        if (static_cast<size_t>(offset) + length > data.size())
            return false;
        out.push_back(data.substr(offset, length));
    }
    return true;
}

std::u32string decode(const std::string& s)
{
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) {
            ++i;
            continue;
        }
        char32_t v = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
        for (int k = 1; k < n; ++k)
            v = (v << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(v);
        i += n;
    }
    return out;
}

std::string encode(const std::u32string& s)
{
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Thai letters, vowels and marks: what a Thai word is made of (not its digits or signs).
bool isThaiLetter(char32_t c)
{
    return c >= 0x0E01 && c <= 0x0E4E && c != 0x0E2F && c != 0x0E3F && c != 0x0E46;
}

bool cannotStartWord(char32_t c)
{
    return c == 0x0E30 || c == 0x0E31 || (c >= 0x0E32 && c <= 0x0E3A)
           || (c >= 0x0E45 && c <= 0x0E4E);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp FILE.mo...\n", argv[0]);
        return 2;
    }
    ThBrk* brk = th_brk_new(nullptr);
    if (!brk) {
        std::fprintf(stderr, "make-thai-frequencies: libthai's dictionary is missing: install "
                             "libthai-data\n");
        return 1;
    }
    std::map<std::u32string, unsigned> counts;
    for (int a = 2; a < argc; ++a) {
        std::vector<std::string> texts;
        if (!translations(argv[a], texts)) {
            std::fprintf(stderr,
                         "make-thai-frequencies: cannot read %s: install the package "
                         "that carries it (scripts/setup.sh lists them)\n",
                         argv[a]);
            return 1;
        }
        for (const std::string& text : texts) {
            const std::u32string t = decode(text);
            for (size_t i = 0; i < t.size();) {
                if (!isThaiLetter(t[i])) {
                    ++i;
                    continue;
                }
                size_t j = i;
                while (j < t.size() && isThaiLetter(t[j]))
                    ++j;
                const std::u32string run = t.substr(i, j - i);
                const std::wstring wide(run.begin(), run.end());
                std::vector<int> pos(run.size() + 1);
                int n = th_brk_wc_find_breaks(brk, reinterpret_cast<const thwchar_t*>(wide.c_str()),
                                              pos.data(), pos.size());
                std::vector<size_t> cuts;
                for (int k = 0; k < n; ++k)
                    cuts.push_back(static_cast<size_t>(pos[k]));
                if (cuts.empty() || cuts.back() != run.size())
                    cuts.push_back(run.size());
                size_t from = 0;
                for (size_t to : cuts) {
                    if (to > from) {
                        const std::u32string word = run.substr(from, to - from);
                        if (word.size() >= 2 && !cannotStartWord(word[0]))
                            ++counts[word];
                    }
                    from = to;
                }
                i = j;
            }
        }
    }
    th_brk_delete(brk);

    std::vector<std::pair<std::u32string, unsigned>> sorted;
    for (const auto& [w, c] : counts)
        if (c >= kMinCount)
            sorted.emplace_back(w, c);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& x, const auto& y) { return x.second > y.second; });

    std::vector<std::pair<std::string, unsigned>> rows;
    rows.reserve(sorted.size());
    for (const auto& [w, c] : sorted)
        rows.emplace_back(encode(w), c);
    if (!dwell::writeFrequencyList("make-thai-frequencies", argv[1], "predict/ThaiFrequencies.h",
                                   "thaiFrequencies", rows))
        return 1;
    std::printf("make-thai-frequencies: %zu words from %d files\n", sorted.size(), argc - 2);
    return 0;
}
