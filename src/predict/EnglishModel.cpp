#include "predict/EnglishModel.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unistd.h>

namespace dwell {

namespace {

// How many words beyond those shown each unigram source puts forward: the best of them by
// unigram alone may still win on context.
constexpr std::size_t kSpare = 8;

std::size_t hashOf(std::string_view w)
{
    std::size_t h = 1469598103934665603ull;
    for (char c : w)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

std::uint64_t pair(std::uint32_t older, std::uint32_t newer)
{
    return (static_cast<std::uint64_t>(older) << 32) | newer;
}

// Runs a query on a database opened read-only; row gets the columns as text and a count.
template <typename Row>
bool eachRow(sqlite3* db, const char* sql, Row row)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return false;
    const int columns = sqlite3_column_count(stmt);
    std::string_view text[3];
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int i = 0; i + 1 < columns && i < 3; ++i) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            text[i] = t ? std::string_view(t, sqlite3_column_bytes(stmt, i)) : std::string_view();
        }
        const sqlite3_int64 count = sqlite3_column_int64(stmt, columns - 1);
        if (count > 0)
            row(text, static_cast<std::uint32_t>(std::min<sqlite3_int64>(count, 0x7FFFFFFF)));
    }
    sqlite3_finalize(stmt);
    return true;
}

std::size_t rows(sqlite3* db, const char* table)
{
    std::size_t n = 0;
    eachRow(db, (std::string("SELECT 0, COUNT(*) FROM ") + table).c_str(),
            [&](const std::string_view*, std::uint32_t count) { n = count; });
    return n;
}

sqlite3* openReadOnly(const std::string& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    // Each table is read once, in order: a small page cache will do.
    sqlite3_exec(db, "PRAGMA cache_size=-128", nullptr, nullptr, nullptr);
    return db;
}

}  // namespace

// ---- Table

void EnglishModel::Table::append(std::uint64_t history, std::uint32_t word, std::uint32_t count)
{
    m_main.push_back({history, word, count});
}

void EnglishModel::Table::reserve(std::size_t more)
{
    m_main.reserve(m_main.size() + more);
}

void EnglishModel::Table::finish()
{
    const auto less = [](const Gram& a, const Gram& b) {
        return a.history != b.history ? a.history < b.history : a.word < b.word;
    };
    m_main.insert(m_main.end(), m_fresh.begin(), m_fresh.end());
    m_fresh.clear();
    std::sort(m_main.begin(), m_main.end(), less);
    std::size_t out = 0;
    for (std::size_t i = 0; i < m_main.size(); ++i) {
        if (out > 0 && m_main[out - 1].history == m_main[i].history
            && m_main[out - 1].word == m_main[i].word)
            m_main[out - 1].count += m_main[i].count;
        else
            m_main[out++] = m_main[i];
    }
    m_main.resize(out);
    if (m_main.capacity() > out + out / 4 + 4096)
        m_main.shrink_to_fit();
    discounts();
}

void EnglishModel::Table::discounts()
{
    double n[4] = {0, 0, 0, 0};
    for (const Gram& g : m_main)
        if (g.count <= 4)
            n[g.count - 1] += 1;
    if (n[0] == 0 || n[1] == 0 || n[2] == 0 || n[3] == 0)
        return;  // too few counted to tell: the defaults
    const double y = n[0] / (n[0] + 2 * n[1]);
    for (int c = 1; c <= 3; ++c)
        m_discount[c - 1] = std::clamp(c - (c + 1) * y * n[c] / n[c - 1], 0.1, double(c));
}

namespace {

template <typename Grams>
auto findGram(Grams& grams, std::uint64_t history, std::uint32_t word)
{
    auto it =
        std::lower_bound(grams.begin(), grams.end(), std::make_pair(history, word),
                         [](const auto& g, const std::pair<std::uint64_t, std::uint32_t>& k) {
                             return g.history != k.first ? g.history < k.first : g.word < k.second;
                         });
    return it != grams.end() && it->history == history && it->word == word ? it : grams.end();
}

template <typename Grams>
auto historyRange(const Grams& grams, std::uint64_t history)
{
    const auto lo = std::lower_bound(grams.begin(), grams.end(), history,
                                     [](const auto& g, std::uint64_t h) { return g.history < h; });
    const auto hi = std::upper_bound(lo, grams.end(), history,
                                     [](std::uint64_t h, const auto& g) { return h < g.history; });
    return std::make_pair(grams.data() + (lo - grams.begin()), grams.data() + (hi - grams.begin()));
}

}  // namespace

bool EnglishModel::Table::add(std::uint64_t history, std::uint32_t word)
{
    if (auto it = findGram(m_main, history, word); it != m_main.end()) {
        ++it->count;
        return false;
    }
    if (auto it = findGram(m_fresh, history, word); it != m_fresh.end()) {
        ++it->count;
        return false;
    }
    const Gram g{history, word, 1};
    m_fresh.insert(std::lower_bound(m_fresh.begin(), m_fresh.end(), g,
                                    [](const Gram& a, const Gram& b) {
                                        return a.history != b.history ? a.history < b.history
                                                                      : a.word < b.word;
                                    }),
                   g);
    // A few thousand fresh n-grams cost little to insert into; then they join the rest.
    if (m_fresh.size() >= 4096)
        finish();
    return true;
}

std::uint32_t EnglishModel::Table::count(std::uint64_t history, std::uint32_t word) const
{
    if (auto it = findGram(m_main, history, word); it != m_main.end())
        return it->count;
    if (auto it = findGram(m_fresh, history, word); it != m_fresh.end())
        return it->count;
    return 0;
}

std::pair<const EnglishModel::Table::Gram*, const EnglishModel::Table::Gram*> EnglishModel::Table::
    main(std::uint64_t history) const
{
    return historyRange(m_main, history);
}

std::pair<const EnglishModel::Table::Gram*, const EnglishModel::Table::Gram*> EnglishModel::Table::
    fresh(std::uint64_t history) const
{
    return historyRange(m_fresh, history);
}

// ---- the words

EnglishModel::EnglishModel(Weights weights) : m_weights(weights) {}

std::string_view EnglishModel::word(std::uint32_t id) const
{
    const std::uint32_t start = m_offsets[id];
    const std::uint32_t end = id + 1 < m_offsets.size()
                                  ? m_offsets[id + 1] - 1
                                  : static_cast<std::uint32_t>(m_text.size() - 1);
    return std::string_view(m_text).substr(start, end - start);
}

std::uint32_t EnglishModel::find(std::string_view w) const
{
    if (m_slots.empty())
        return kNone;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hashOf(w) & mask;; i = (i + 1) & mask) {
        const std::uint32_t id = m_slots[i];
        if (id == kNone)
            return kNone;
        if (word(id) == w)
            return id;
    }
}

void EnglishModel::rehash(std::size_t slots)
{
    m_slots.assign(slots, kNone);
    const std::size_t mask = slots - 1;
    for (std::uint32_t id = 0; id < m_offsets.size(); ++id) {
        std::size_t i = hashOf(word(id)) & mask;
        while (m_slots[i] != kNone)
            i = (i + 1) & mask;
        m_slots[i] = id;
    }
}

std::uint32_t EnglishModel::intern(std::string_view w)
{
    if (const std::uint32_t id = find(w); id != kNone)
        return id;
    const auto id = static_cast<std::uint32_t>(m_offsets.size());
    m_offsets.push_back(static_cast<std::uint32_t>(m_text.size()));
    m_text.append(w);
    m_text.push_back('\0');
    if ((m_offsets.size() + 1) * 3 > m_slots.size() * 2) {
        rehash(std::max<std::size_t>(1024, m_slots.size() * 2));
    } else {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t i = hashOf(w) & mask;
        while (m_slots[i] != kNone)
            i = (i + 1) & mask;
        m_slots[i] = id;
    }
    for (Source& s : m_source) {
        s.unigram.push_back(0);
        s.before.push_back(0);
    }
    m_frequency.push_back(0);
    m_candidateOf.push_back(kNone);
    if (id >= m_sorted)
        m_extra.insert(
            std::lower_bound(m_extra.begin(), m_extra.end(), w,
                             [this](std::uint32_t e, std::string_view v) { return word(e) < v; }),
            id);
    return id;
}

namespace {

// Whether w may be offered: a word of letters, apostrophes within, one letter only for "a"
// and "i".
bool offerableWord(std::string_view w)
{
    if (w.empty() || w.front() == '\'' || w.back() == '\'')
        return false;
    if (w.size() == 1 && w != "a" && w != "i")
        return false;
    for (char c : w)
        if (!((c >= 'a' && c <= 'z') || c == '\''))
            return false;
    return true;
}

}  // namespace

bool EnglishModel::offerable(std::uint32_t id) const
{
    return offerableWord(word(id));
}

// ---- loading and learning

bool EnglishModel::load(std::string_view frequencies, const std::string& database,
                        std::string& error)
{
    sqlite3* db = openReadOnly(database);
    if (!db) {
        error = "cannot open " + database;
        return false;
    }
    // The vocabulary first, in alphabetical order: the frequency list's words and the base's.
    std::vector<std::pair<std::string_view, double>> vocabulary;
    double frequencyTotal = 0;
    for (std::size_t at = 0; at < frequencies.size();) {
        std::size_t end = frequencies.find('\n', at);
        if (end == std::string_view::npos)
            end = frequencies.size();
        const std::string_view line = frequencies.substr(at, end - at);
        at = end + 1;
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            continue;
        double count = 0;
        std::from_chars(line.data() + tab + 1, line.data() + line.size(), count);
        vocabulary.emplace_back(line.substr(0, tab), count);
        frequencyTotal += count;
    }
    std::vector<std::pair<std::string, std::uint32_t>> baseUnigrams;
    const bool ok = eachRow(db, "SELECT word, count FROM _1_gram",
                            [&](const std::string_view* t, std::uint32_t count) {
                                baseUnigrams.emplace_back(std::string(t[0]), count);
                            });
    if (!ok || baseUnigrams.empty()) {
        sqlite3_close(db);
        error = database + " holds no English n-grams";
        return false;
    }
    for (const auto& [w, count] : baseUnigrams)
        vocabulary.emplace_back(w, 0);
    std::sort(vocabulary.begin(), vocabulary.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });

    *this = EnglishModel(m_weights);
    std::size_t bytes = 0;
    for (const auto& v : vocabulary)
        bytes += v.first.size() + 1;
    m_text.reserve(bytes);
    for (std::size_t i = 0; i < vocabulary.size(); ++i) {
        if (i > 0 && vocabulary[i].first == vocabulary[i - 1].first) {
            if (frequencyTotal > 0)
                m_frequency.back() += static_cast<float>(vocabulary[i].second / frequencyTotal);
            continue;
        }
        m_offsets.push_back(static_cast<std::uint32_t>(m_text.size()));
        m_text += vocabulary[i].first;
        m_text.push_back('\0');
        m_frequency.push_back(
            frequencyTotal > 0 ? static_cast<float>(vocabulary[i].second / frequencyTotal) : 0.0f);
    }
    vocabulary = {};
    m_sorted = static_cast<std::uint32_t>(m_offsets.size());
    std::size_t slots = 1024;
    while (slots * 2 < m_offsets.size() * 3)
        slots *= 2;
    rehash(slots);
    for (Source& s : m_source) {
        s.unigram.assign(m_offsets.size(), 0);
        s.before.assign(m_offsets.size(), 0);
    }
    m_candidateOf.assign(m_offsets.size(), kNone);

    Source& base = m_source[kBase];
    for (const auto& [w, count] : baseUnigrams) {
        base.unigram[find(w)] += count;
        m_total[kBase] += count;
    }
    baseUnigrams = {};
    readNgrams(db, base);
    sqlite3_close(db);

    // The words by their unigram probability alone, for prefixes no context knows.
    const double a = m_weights.baseUnigram;
    const double total = std::max<double>(1, m_total[kBase]);
    std::vector<std::pair<float, std::uint32_t>> common;
    for (std::uint32_t id = 0; id < m_sorted; ++id) {
        const double p = a * base.unigram[id] / total + (1 - a) * m_frequency[id];
        if (p > 0 && offerable(id))
            common.emplace_back(static_cast<float>(p), id);
    }
    std::sort(common.begin(), common.end(),
              [](const auto& x, const auto& y) { return x.first > y.first; });
    m_common.reserve(common.size());
    for (const auto& c : common)
        m_common.push_back(c.second);
    return true;
}

void EnglishModel::loadUser(const std::string& path)
{
    if (::access(path.c_str(), R_OK) != 0)
        return;
    sqlite3* db = openReadOnly(path);
    if (!db)
        return;
    Source& user = m_source[kUser];
    eachRow(db, "SELECT word, count FROM _1_gram", [&](const std::string_view* t, std::uint32_t c) {
        const std::uint32_t id = intern(t[0]);
        if (user.unigram[id] == 0)
            m_userWords.push_back(id);
        user.unigram[id] += c;
        m_total[kUser] += c;
    });
    readNgrams(db, user);
    sqlite3_close(db);
}

void EnglishModel::readNgrams(sqlite3* db, Source& source)
{
    source.bigram.reserve(rows(db, "_2_gram"));
    source.trigram.reserve(rows(db, "_3_gram"));
    eachRow(db, "SELECT word_1, word, count FROM _2_gram",
            [&](const std::string_view* t, std::uint32_t count) {
                source.bigram.append(intern(t[0]), intern(t[1]), count);
            });
    eachRow(db, "SELECT word_2, word_1, word, count FROM _3_gram",
            [&](const std::string_view* t, std::uint32_t count) {
                source.trigram.append(pair(intern(t[0]), intern(t[1])), intern(t[2]), count);
            });
    source.bigram.finish();
    source.trigram.finish();
    for (const Table::Gram& g : source.bigram.grams()) {
        ++source.before[g.word];
        ++source.beforeTotal;
    }
}

void EnglishModel::learn(const std::vector<std::string>& history, const std::string& word)
{
    if (word.empty() || m_offsets.empty())
        return;
    Source& user = m_source[kUser];
    const std::uint32_t w = intern(word);
    if (user.unigram[w]++ == 0)
        m_userWords.push_back(w);
    ++m_total[kUser];
    const std::size_t n = history.size();
    if (n >= 1) {
        const std::uint32_t h1 = intern(history[n - 1]);
        if (user.bigram.add(h1, w)) {
            ++user.before[w];
            ++user.beforeTotal;
        }
        if (n >= 2)
            user.trigram.add(pair(intern(history[n - 2]), h1), w);
    }
}

// ---- predicting

std::vector<std::string> EnglishModel::predict(const std::vector<std::string>& history,
                                               const std::vector<std::string>& recent,
                                               std::string_view prefix, std::size_t max)
{
    std::vector<std::string> out;
    if (m_offsets.empty() || max == 0)
        return out;
    // The sorted words that begin with prefix: [lo, hi).
    const auto begins = [&](std::uint32_t id) {
        return word(id).substr(0, prefix.size()) < prefix;
    };
    std::uint32_t lo = 0, hi = m_sorted;
    {
        std::uint32_t n = m_sorted;
        while (n > 0) {  // lower bound
            const std::uint32_t half = n / 2;
            if (begins(lo + half)) {
                lo += half + 1;
                n -= half + 1;
            } else {
                n = half;
            }
        }
        hi = lo;
        n = m_sorted - lo;
        while (n > 0) {
            const std::uint32_t half = n / 2;
            if (word(hi + half).substr(0, prefix.size()) == prefix) {
                hi += half + 1;
                n -= half + 1;
            } else {
                n = half;
            }
        }
    }
    const auto matches = [&](std::uint32_t id) {
        if (id < m_sorted)
            return id >= lo && id < hi && word(id).size() > prefix.size();
        const std::string_view w = word(id);
        return w.size() > prefix.size() && w.compare(0, prefix.size(), prefix) == 0;
    };

    struct Candidate {
        std::uint32_t id;
        std::uint32_t bigram[2];
        std::uint32_t trigram[2];
        double score;
    };
    std::vector<Candidate> candidates;
    const auto candidate = [&](std::uint32_t id) -> Candidate* {
        if (m_candidateOf[id] == kNone) {
            if (!offerable(id))
                return nullptr;
            m_candidateOf[id] = static_cast<std::uint32_t>(candidates.size());
            candidates.push_back({id, {0, 0}, {0, 0}, 0});
        }
        return &candidates[m_candidateOf[id]];
    };

    const std::size_t n = history.size();
    const std::uint32_t h1 = n >= 1 ? find(history[n - 1]) : kNone;
    const std::uint32_t h2 = n >= 2 && h1 != kNone ? find(history[n - 2]) : kNone;
    // Each source's sums over the n-grams of the history, and of the discounts taken off
    // them.
    double bigramSum[2] = {0, 0}, bigramOff[2] = {0, 0};
    double trigramSum[2] = {0, 0}, trigramOff[2] = {0, 0};
    for (int s = 0; s < 2; ++s) {
        const Source& src = m_source[s];
        const auto visit = [&](std::pair<const Table::Gram*, const Table::Gram*> range, bool tri) {
            const Table& table = tri ? src.trigram : src.bigram;
            for (const Table::Gram* g = range.first; g != range.second; ++g) {
                (tri ? trigramSum : bigramSum)[s] += g->count;
                (tri ? trigramOff : bigramOff)[s] += table.discount(g->count);
                if (matches(g->word))
                    if (Candidate* c = candidate(g->word))
                        (tri ? c->trigram : c->bigram)[s] = g->count;
            }
        };
        if (h1 != kNone) {
            visit(src.bigram.main(h1), false);
            visit(src.bigram.fresh(h1), false);
        }
        if (h2 != kNone) {
            visit(src.trigram.main(pair(h2, h1)), true);
            visit(src.trigram.fresh(pair(h2, h1)), true);
        }
    }
    // The words that are most probable by unigram alone, in the base and the user's.
    const std::size_t wanted = max + kSpare;
    std::size_t found = 0;
    for (std::uint32_t id : m_common) {
        if (found >= wanted)
            break;
        if (id >= lo && id < hi && word(id).size() > prefix.size()) {
            candidate(id);
            ++found;
        }
    }
    for (std::uint32_t id : m_extra)
        if (matches(id) && m_source[kBase].unigram[id] > 0)
            candidate(id);
    {
        const Source& user = m_source[kUser];
        std::vector<std::pair<std::uint32_t, std::uint32_t>> best;  // count, word
        for (std::uint32_t id : m_userWords)
            if (matches(id))
                best.emplace_back(user.unigram[id], id);
        const std::size_t k = std::min(best.size(), wanted);
        std::partial_sort(best.begin(), best.begin() + static_cast<std::ptrdiff_t>(k), best.end(),
                          [](const auto& x, const auto& y) { return x.first > y.first; });
        for (std::size_t i = 0; i < k; ++i)
            candidate(best[i].second);
    }
    // Recency: the words before, the nearest weighing most.
    double recencyTotal = 0;
    std::vector<std::pair<std::uint32_t, double>> recentWeights;
    std::vector<std::pair<std::string_view, double>> strangers;
    {
        double weight = 1;
        for (auto it = recent.rbegin(); it != recent.rend();
             ++it, weight *= m_weights.recencyDecay) {
            recencyTotal += weight;
            const std::uint32_t id = find(*it);
            if (id != kNone) {
                if (matches(id) && candidate(id))
                    recentWeights.emplace_back(id, weight);
                continue;
            }
            // A word the model does not know (a name, say) is offered again from the text
            // alone.
            const std::string_view w = *it;
            if (w.size() <= prefix.size() || w.compare(0, prefix.size(), prefix) != 0
                || !offerableWord(w))
                continue;
            const auto known = std::find_if(strangers.begin(), strangers.end(),
                                            [&](const auto& x) { return x.first == w; });
            if (known != strangers.end())
                known->second += weight;
            else
                strangers.emplace_back(w, weight);
        }
    }

    // Interpolated Kneser-Ney: each order keeps its counts less a discount (by how often the
    // n-gram was counted, per source), and what was taken off goes to the order below; the
    // unigrams count the different words each word came after rather than how often it
    // came, mixed with the frequency list. The user's counts join the base's, each worth
    // m_weights.user of the base's.
    const double u = m_weights.user;
    const double a = m_weights.baseUnigram;
    const Source& base = m_source[kBase];
    const Source& user = m_source[kUser];
    const double before = base.beforeTotal + u * user.beforeTotal;
    const double bigrams = bigramSum[kBase] + u * bigramSum[kUser];
    const double trigrams = trigramSum[kBase] + u * trigramSum[kUser];
    const double bigramsOff = bigramOff[kBase] + u * bigramOff[kUser];
    const double trigramsOff = trigramOff[kBase] + u * trigramOff[kUser];
    const auto discounted = [u](const std::uint32_t count[2], const Table& b, const Table& us) {
        return std::max(0.0, count[kBase] - b.discount(count[kBase]))
               + u * std::max(0.0, count[kUser] - us.discount(count[kUser]));
    };
    for (Candidate& c : candidates) {
        double p = before > 0 ? (base.before[c.id] + u * user.before[c.id]) / before : 0.0;
        p = a * p + (1 - a) * m_frequency[c.id];
        if (bigrams > 0)
            p = (discounted(c.bigram, base.bigram, user.bigram) + bigramsOff * p) / bigrams;
        if (trigrams > 0)
            p = (discounted(c.trigram, base.trigram, user.trigram) + trigramsOff * p) / trigrams;
        c.score = p;
    }
    if (recencyTotal > 0) {
        for (Candidate& c : candidates)
            c.score *= 1 - m_weights.recency;
        for (const auto& [id, weight] : recentWeights)
            candidates[m_candidateOf[id]].score += m_weights.recency * weight / recencyTotal;
    }
    for (const Candidate& c : candidates)
        m_candidateOf[c.id] = kNone;

    const std::size_t k = std::min(max, candidates.size());
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(k),
                      candidates.end(), [this](const Candidate& x, const Candidate& y) {
                          return x.score != y.score ? x.score > y.score : word(x.id) < word(y.id);
                      });
    for (auto& stranger : strangers)
        stranger.second *= m_weights.recency / recencyTotal;
    std::sort(strangers.begin(), strangers.end(), [](const auto& x, const auto& y) {
        return x.second != y.second ? x.second > y.second : x.first < y.first;
    });
    for (std::size_t i = 0, j = 0; out.size() < max && (i < k || j < strangers.size());) {
        if (j == strangers.size() || (i < k && candidates[i].score >= strangers[j].second))
            out.emplace_back(word(candidates[i++].id));
        else
            out.emplace_back(strangers[j++].first);
    }
    return out;
}

}  // namespace dwell
