#include "predict/ThaiEngine.h"

#include "base/Utf8.h"

#include <datrie/trie.h>
#include <thai/thwbrk.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace dwell {

namespace {

// A word the user typed counts as much as this many occurrences in the real text: a few
// uses put it ahead of the common words that share its start.
constexpr double kUserWeight = 50.0;
// Words shorter than this (one letter) are never offered nor learned.
constexpr std::size_t kMinWord = 2;
// How far back the word being typed may start.
constexpr std::size_t kMaxWord = 24;

std::u32string decode(std::string_view text)
{
    std::u32string out;
    while (!text.empty()) {
        char32_t c = 0;
        const std::size_t n = utf8::decodeOne(text, c);
        if (n == 0) {
            text.remove_prefix(1);
            continue;
        }
        out.push_back(c);
        text.remove_prefix(n);
    }
    return out;
}

// Calls f(word, count) for each "word<TAB>count" line of text (the frequency list and the
// user's counts share the form); other lines are passed over.
template <typename F>
void forEachCountedWord(std::string_view text, F&& f)
{
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        const std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            continue;
        f(decode(line.substr(0, tab)),
          static_cast<unsigned>(
              std::strtoul(std::string(line.substr(tab + 1)).c_str(), nullptr, 10)));
    }
}

std::string encode(std::u32string_view text)
{
    std::string out;
    for (char32_t c : text)
        utf8::append(out, c);
    return out;
}

// Thai letters that cannot begin a word: the vowels and marks written above or below a
// consonant, and the vowels that follow one.
bool cannotStartWord(char32_t c)
{
    return c == 0x0E30 || c == 0x0E31 || (c >= 0x0E32 && c <= 0x0E3A)
           || (c >= 0x0E45 && c <= 0x0E4E);
}

}  // namespace

struct ThaiEngine::Breaker {
    ThBrk* brk = th_brk_new(nullptr);
    ~Breaker()
    {
        if (brk)
            th_brk_delete(brk);
    }
};

ThaiEngine::ThaiEngine(std::string dictionary, std::string_view frequencies, LearnedFolder folder,
                       bool learn)
    : m_dictionary(std::move(dictionary)),
      m_frequencies(frequencies),
      m_folder(std::move(folder)),
      m_learn(learn)
{
}

ThaiEngine::~ThaiEngine() = default;

bool ThaiEngine::load()
{
    if (m_loaded)
        return true;
    if (m_failed)
        return false;
    Trie* trie = trie_new_from_file(m_dictionary.c_str());
    if (!trie) {
        std::fprintf(stderr,
                     "word prediction offers no Thai: cannot read libthai's dictionary "
                     "%s (install libthai-data)\n",
                     m_dictionary.c_str());
        m_failed = true;
        return false;
    }
    TrieState* root = trie_root(trie);
    TrieIterator* it = trie_iterator_new(root);
    while (trie_iterator_next(it)) {
        AlphaChar* key = trie_iterator_get_key(it);
        std::u32string word;
        for (const AlphaChar* p = key; *p; ++p)
            word.push_back(static_cast<char32_t>(*p));
        std::free(key);
        if (word.size() >= kMinWord)
            m_entries.push_back({std::move(word), 0, 0, true});
    }
    trie_iterator_free(it);
    trie_state_free(root);
    trie_free(trie);
    std::sort(m_entries.begin(), m_entries.end(),
              [](const Entry& a, const Entry& b) { return a.word < b.word; });

    // Words of the real text that the dictionary lacks are words all the same.
    forEachCountedWord(m_frequencies, [&](const std::u32string& word, unsigned count) {
        if (word.size() < kMinWord)
            return;
        auto at =
            std::lower_bound(m_entries.begin(), m_entries.end(), word,
                             [](const Entry& e, const std::u32string& w) { return e.word < w; });
        if (at != m_entries.end() && at->word == word)
            at->frequency += count;
        else
            m_entries.insert(at, {word, count, 0, true});
    });
    m_breaker = std::make_unique<Breaker>();
    m_loaded = true;
    loadUserWords();
    return true;
}

void ThaiEngine::loadUserWords()
{
    const std::optional<std::string> text = m_folder.readFile(kUserWords);
    if (!text)
        return;
    forEachCountedWord(*text, [&](const std::u32string& word, unsigned count) {
        for (unsigned i = 0; i < count && i < 100000; ++i)
            countUserWord(word);
    });
}

void ThaiEngine::saveUserWords()
{
    std::string text;
    for (const Entry& e : m_entries)
        if (e.user > 0)
            text += encode(e.word) + "\t" + std::to_string(e.user) + "\n";
    std::string error;
    if (!m_folder.writeFile(kUserWords, text, error))
        std::fprintf(stderr, "word prediction: the Thai words learned are not kept: %s\n",
                     error.c_str());
}

void ThaiEngine::countUserWord(const std::u32string& word)
{
    if (word.size() < kMinWord || cannotStartWord(word[0]))
        return;
    auto at = std::lower_bound(m_entries.begin(), m_entries.end(), word,
                               [](const Entry& e, const std::u32string& w) { return e.word < w; });
    if (at != m_entries.end() && at->word == word)
        ++at->user;
    else
        m_entries.insert(at, {word, 0, 1, false});
    m_commonStale = true;
}

unsigned ThaiEngine::userCount(const std::u32string& word) const
{
    auto at = std::lower_bound(m_entries.begin(), m_entries.end(), word,
                               [](const Entry& e, const std::u32string& w) { return e.word < w; });
    return at != m_entries.end() && at->word == word ? at->user : 0;
}

std::vector<std::size_t> ThaiEngine::breaks(const std::u32string& text) const
{
    std::vector<std::size_t> out;
    if (!m_breaker || !m_breaker->brk || text.empty())
        return out;
    const std::wstring wide(text.begin(), text.end());
    std::vector<int> positions(text.size() + 1);
    const int n =
        th_brk_wc_find_breaks(m_breaker->brk, reinterpret_cast<const thwchar_t*>(wide.c_str()),
                              positions.data(), positions.size());
    for (int i = 0; i < n; ++i)
        out.push_back(static_cast<std::size_t>(positions[i]));
    return out;
}

std::pair<std::size_t, std::size_t> ThaiEngine::range(std::u32string_view prefix) const
{
    const auto first = std::lower_bound(
        m_entries.begin(), m_entries.end(), prefix,
        [](const Entry& e, std::u32string_view p) { return std::u32string_view(e.word) < p; });
    auto last = first;
    while (last != m_entries.end()
           && std::u32string_view(last->word).substr(0, prefix.size()) == prefix)
        ++last;
    return {static_cast<std::size_t>(first - m_entries.begin()),
            static_cast<std::size_t>(last - m_entries.begin())};
}

double ThaiEngine::score(const Entry& e)
{
    return e.frequency + kUserWeight * e.user;
}

const std::vector<std::size_t>& ThaiEngine::common()
{
    constexpr std::size_t kCommon = 16;
    if (!m_commonStale)
        return m_common;
    std::vector<std::size_t> all;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (score(m_entries[i]) > 0)
            all.push_back(i);
    const std::size_t n = std::min(kCommon, all.size());
    std::partial_sort(
        all.begin(), all.begin() + n, all.end(),
        [this](std::size_t a, std::size_t b) { return score(m_entries[a]) > score(m_entries[b]); });
    all.resize(n);
    m_common = std::move(all);
    m_commonStale = false;
    return m_common;
}

Suggestions ThaiEngine::suggest(const TypingContext& context, std::size_t max)
{
    Suggestions out;
    if (context.unknown() || max == 0 || !load())
        return out;
    const std::u32string& text = context.text();
    // The Thai run at the end of the context.
    std::size_t runStart = text.size();
    while (runStart > 0 && isThai(text[runStart - 1]) && isWordChar(text[runStart - 1]))
        --runStart;
    if (runStart == text.size() && runStart > 0 && isWordChar(text[runStart - 1]))
        return out;  // a Latin word or a number is being typed
    const std::u32string run = text.substr(runStart);

    // Where the word being typed may start: at a break of the word breaker or at the start
    // of the run, but never before the end of a word the user chose; the longest tail that
    // begins a known word wins.
    std::size_t earliest = 0;
    const std::vector<std::size_t>& known = context.knownWordStarts();
    if (!known.empty() && known.back() >= runStart)
        earliest = known.back() - runStart;
    std::vector<std::size_t> starts{earliest};
    for (std::size_t b : breaks(run))
        if (b >= earliest)
            starts.push_back(b);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());

    std::vector<std::pair<double, std::size_t>> ranked;
    const auto offer = [&](std::size_t start) {
        const std::u32string_view prefix = std::u32string_view(run).substr(start);
        const auto [first, last] = range(prefix);
        if (first == last)
            return false;
        for (std::size_t k = first; k < last; ++k)
            if (m_entries[k].word.size() > prefix.size())
                ranked.push_back({score(m_entries[k]), k});
        return true;
    };
    std::size_t chosen = run.size();
    for (std::size_t s : starts) {
        if (s < run.size() && run.size() - s <= kMaxWord && offer(s)) {
            chosen = s;
            break;
        }
    }
    // A word whose start the breaker missed: the longest tail that begins a known word.
    for (std::size_t s = std::max(earliest, run.size() > kMaxWord ? run.size() - kMaxWord : 0);
         chosen == run.size() && s < run.size(); ++s)
        if (!cannotStartWord(run[s]) && offer(s))
            chosen = s;
    out.prefix = run.substr(chosen);
    if (out.prefix.empty()) {
        // Nothing of a word typed yet (after a space, or right after a chosen word): the
        // commonest words.
        const bool afterWord = run.empty() || earliest == run.size();
        if (afterWord)
            for (std::size_t k : common())
                if (out.words.size() < max)
                    out.words.push_back(m_entries[k].word);
        return out;
    }
    std::stable_sort(ranked.begin(), ranked.end(), [this](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first > b.first;
        return m_entries[a.second].word.size() < m_entries[b.second].word.size();
    });
    for (const auto& entry : ranked) {
        if (out.words.size() >= max)
            break;
        out.words.push_back(m_entries[entry.second].word);
    }
    return out;
}

void ThaiEngine::learn(const TypingContext& context, bool lastWordEnded)
{
    if (!m_learn || context.unknown() || !load())
        return;
    const std::u32string& text = context.text();
    // The Thai run that ended: the one before the character just typed, or the last one.
    std::size_t end = text.size();
    if (!lastWordEnded) {
        if (end == 0 || isThai(text[end - 1]))
            return;
        --end;
    }
    std::size_t start = end;
    while (start > 0 && isThai(text[start - 1]) && isWordChar(text[start - 1]))
        --start;
    if (start == end)
        return;
    const std::u32string run = text.substr(start, end - start);
    std::size_t from = 0;
    bool any = false;
    std::vector<std::size_t> cuts = breaks(run);
    if (cuts.empty() || cuts.back() != run.size())
        cuts.push_back(run.size());
    for (std::size_t to : cuts) {
        if (to <= from)
            continue;
        const std::u32string word = run.substr(from, to - from);
        if (word.size() >= kMinWord && !cannotStartWord(word[0])) {
            countUserWord(word);
            any = true;
        }
        from = to;
    }
    if (any)
        saveUserWords();
}

bool ThaiEngine::clearLearned(std::string& error)
{
    for (Entry& e : m_entries)
        e.user = 0;
    // Words known only because the user typed them go with what was learned.
    m_entries.erase(
        std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.known; }),
        m_entries.end());
    m_commonStale = true;
    return m_folder.removeFile(kUserWords, error);
}

}  // namespace dwell
