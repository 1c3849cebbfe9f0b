// The word-prediction benchmark: replays held-out text through the prediction layer as a
// user would (keys one by one, a candidate chosen as soon as it shows the word being typed)
// and prints the keystroke savings, the dwells per character, the time each keystroke costs
// and the memory the engines take. Run by bench/prediction.sh, which fetches the texts.
//
// A keystroke is one key or one chosen candidate, a capital counts as one key (as on a
// physical keyboard), and an English word chosen before punctuation costs one Backspace for
// the space that came with it. Savings are 1 - keystrokes / characters.

#include "platform/RecordingPlatform.h"
#include "predict/Prediction.h"
#include "predict/ThaiEngine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace dwell;
namespace fs = std::filesystem;

namespace {

std::u32string decode(const std::string& s)
{
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80         ? 1
                      : (c >> 5) == 6  ? 2
                      : (c >> 4) == 14 ? 3
                      : (c >> 3) == 30 ? 4
                                       : 0;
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

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "prediction_savings: cannot read %s\n", path.c_str());
        std::exit(1);
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A novel as typed: paragraphs end with Enter ('\n'), every other run of white space is one
// space; at most words words.
std::u32string novel(const std::string& path, size_t words)
{
    const std::u32string raw = decode(readFile(path));
    std::u32string out;
    size_t count = 0, newlines = 0;
    bool space = false;
    for (char32_t c : raw) {
        if (c == '\n' || c == '\r' || c == ' ' || c == '\t') {
            newlines += c == '\n';
            space = true;
            continue;
        }
        if (space && !out.empty()) {
            if (newlines >= 2) {
                out.push_back('\n');
            } else {
                out.push_back(' ');
            }
            if (++count >= words)
                break;
        }
        space = false;
        newlines = 0;
        out.push_back(c);
    }
    return out;
}

long rssKiB(const char* field = "VmRSS:")
{
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field, 0) == 0)
            return std::strtol(line.c_str() + std::strlen(field), nullptr, 10);
    return 0;
}

bool isEnglishWordChar(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\'';
}

struct Run {
    long chars = 0;
    long keys = 0;
    long chosen = 0;
    std::vector<double> ms;  // the prediction layer's time at each keystroke
};

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * v.size()))];
}

void report(const char* name, const Run& r)
{
    std::printf("%-48s savings %5.1f %%  dwells/char %.3f  (%ld keystrokes, %ld candidates, %ld "
                "characters)  per keystroke: median %.3f ms, 90th %.3f ms, max %.1f ms\n",
                name, 100.0 * (1.0 - double(r.keys) / r.chars), double(r.keys) / r.chars, r.keys,
                r.chosen, r.chars, percentile(r.ms, 0.5), percentile(r.ms, 0.9),
                percentile(r.ms, 1.0));
}

// Where each character's word ends (the word being typed at it), or npos off words.
std::vector<size_t> wordEnds(const std::u32string& text, Prediction::Language lang, Prediction& p)
{
    std::vector<size_t> end(text.size(), std::u32string::npos);
    if (lang == Prediction::Language::English) {
        for (size_t i = 0; i < text.size();) {
            if (!isEnglishWordChar(text[i])) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < text.size() && isEnglishWordChar(text[j]))
                ++j;
            for (size_t k = i; k < j; ++k)
                end[k] = j;
            i = j;
        }
        return end;
    }
    // Thai: the words of each Thai run as libthai's word breaker splits it.
    auto* thai = static_cast<ThaiEngine*>(p.engine(Prediction::Language::Thai));
    TypingContext none;
    thai->suggest(none, 1);  // loads the dictionary and the breaker
    for (size_t i = 0; i < text.size();) {
        if (!(isThai(text[i]) && isWordChar(text[i]))) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < text.size() && isThai(text[j]) && isWordChar(text[j]))
            ++j;
        std::vector<size_t> cuts = thai->breaks(text.substr(i, j - i));
        if (cuts.empty() || cuts.back() != j - i)
            cuts.push_back(j - i);
        size_t from = 0;
        for (size_t to : cuts) {
            for (size_t k = from; k < to; ++k)
                end[i + k] = i + to;
            from = to;
        }
        i = j;
    }
    return end;
}

Run replay(Prediction& p, const std::u32string& text, Prediction::Language lang)
{
    using Clock = std::chrono::steady_clock;
    const std::vector<size_t> ends = wordEnds(text, lang, p);
    Run r;
    r.chars = static_cast<long>(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = text[pos];
        if (c == '\n') {
            p.reset(Prediction::Reset::WordEnds);  // Enter
            ++r.keys;
            ++pos;
            continue;
        }
        const auto t0 = Clock::now();
        p.candidates();
        double spent = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        bool chose = false;
        if (ends[pos] != std::u32string::npos) {
            const Suggestions& s = p.offered();
            for (size_t i = 0; i < s.words.size(); ++i) {
                const std::u32string& w = s.words[i];
                if (w.size() <= s.prefix.size())
                    continue;
                const std::u32string rest = w.substr(s.prefix.size());
                if (pos + rest.size() != ends[pos] || text.compare(pos, rest.size(), rest) != 0)
                    continue;
                const auto t1 = Clock::now();
                const std::string typed = p.choose(i);
                spent += std::chrono::duration<double, std::milli>(Clock::now() - t1).count();
                ++r.keys;
                ++r.chosen;
                pos = ends[pos];
                if (!typed.empty() && typed.back() == ' ') {
                    if (pos < text.size() && text[pos] == ' ')
                        ++pos;  // the space came with the word
                    else {
                        p.backspace();  // and must go before the punctuation
                        ++r.keys;
                    }
                }
                chose = true;
                break;
            }
        }
        if (!chose) {
            const auto t1 = Clock::now();
            p.typed(c);
            spent += std::chrono::duration<double, std::milli>(Clock::now() - t1).count();
            ++r.keys;
            ++pos;
        }
        r.ms.push_back(spent);
    }
    return r;
}

// Types a text to teach the engines, without measuring.
void teach(Prediction& p, const std::u32string& text)
{
    p.candidates();  // makes the engine, which learns the words that end
    for (char32_t c : text) {
        if (c == '\n')
            p.reset(Prediction::Reset::WordEnds);
        else
            p.typed(c);
    }
}

// A private folder for what is learned: memory-backed when the machine has one, so that
// the user model's writes do not wait for a disk.
fs::path learnedRoot()
{
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "dwell-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return pattern;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string english, englishLearn, thaiPath;
    size_t words = 6000;
    int candidates = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--english")
            english = argv[i + 1];
        else if (a == "--english-learn")
            englishLearn = argv[i + 1];
        else if (a == "--thai")
            thaiPath = argv[i + 1];
        else if (a == "--words")
            words = std::strtoul(argv[i + 1], nullptr, 10);
        else if (a == "--candidates")
            candidates = std::atoi(argv[i + 1]);
    }
    if (english.empty() || thaiPath.empty()) {
        std::fprintf(stderr,
                     "usage: %s --english TEXT [--english-learn TEXT] --thai TEXT "
                     "[--words N] [--candidates N]\n",
                     argv[0]);
        return 2;
    }
    const fs::path root = learnedRoot();
    int folders = 0;
    const auto fresh = [&] { return LearnedFolder((root / std::to_string(++folders)).string()); };

    const long rssStart = rssKiB();
    RecordingPlatform us;
    RecordingPlatform th;
    th.layouts = {kLayoutThai};

    std::printf("candidates shown: %d\n", candidates);
    const std::u32string englishText = novel(english, words);
    {
        Prediction p(us, fresh());
        p.setOptions({true, candidates, false});
        const auto t0 = std::chrono::steady_clock::now();
        p.candidates();
        std::printf("English start-up (the model read at the first candidates): %.1f ms, "
                    "memory %+ld KiB\n",
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count(),
                    rssKiB() - rssStart);
        report("English, held out, nothing learned, learning off",
               replay(p, englishText, Prediction::Language::English));
        std::printf("  memory after it: %+ld KiB\n", rssKiB() - rssStart);
    }
    {
        Prediction p(us, fresh());
        p.setOptions({true, candidates, true});
        report("English, held out, learning as it types",
               replay(p, englishText, Prediction::Language::English));
    }
    if (!englishLearn.empty()) {
        const LearnedFolder folder = fresh();
        Prediction p(us, folder);
        p.setOptions({true, candidates, true});
        const auto t0 = std::chrono::steady_clock::now();
        const std::u32string lesson = novel(englishLearn, 1u << 30);
        teach(p, lesson);
        std::printf("learned %zu characters of another text of the writer in %.1f s\n",
                    lesson.size(),
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        p.setOptions({true, candidates, false});
        report("English, held out, after learning, learning off",
               replay(p, englishText, Prediction::Language::English));
    }

    const std::u32string thaiText = novel(thaiPath, 1u << 30);
    {
        const long before = rssKiB();
        Prediction p(th, fresh());
        p.setOptions({true, candidates, false});
        const auto t0 = std::chrono::steady_clock::now();
        p.candidates();
        std::printf("Thai start-up (dictionary read at the first candidates): %.1f ms, memory "
                    "%+ld KiB\n",
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count(),
                    rssKiB() - before);
        report("Thai, held out, nothing learned, learning off",
               replay(p, thaiText, Prediction::Language::Thai));
    }
    {
        Prediction p(th, fresh());
        p.setOptions({true, candidates, true});
        report("Thai, held out, learning as it types",
               replay(p, thaiText, Prediction::Language::Thai));
    }
    std::printf(
        "memory: %+ld KiB over the start now, peak %ld KiB (the process at start: %ld KiB)\n",
        rssKiB() - rssStart, rssKiB("VmHWM:"), rssStart);
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return 0;
}
