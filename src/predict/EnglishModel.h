#pragma once
// The English word model behind EnglishEngine: word counts in memory, from three sources,
// and the words that complete a prefix after the words before it, best first.
//
//   base       presage's English n-gram database (unigrams to trigrams of fiction), read
//              whole at load
//   frequency  how often each word occurs in general English (a list made at build time,
//              see EnglishFrequencies.h): the words the small base database never met
//   user       the user model, n-grams of what the user typed, in presage's format; read at
//              load and counted on in memory as the user ends words
//
// The counts of base and user are added up, the user's weighing more, into one trigram
// model smoothed the interpolated Kneser-Ney way (each n-gram's count less a discount, the
// mass taken off given to the order below; unigrams by how many different words each came
// after), down to the frequency list; the words of the text before the cursor weigh in a
// little (what was just written tends to come again), and one of them that no source knows
// is offered from that text alone.
//
// All in memory and without a database query at a keystroke: a suggestion costs tens of
// microseconds. Words are kept once each in one block of text; n-grams as sorted arrays of
// word numbers.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace dwell {

// How EnglishModel weighs its sources.
struct EnglishWeights {
    // The base unigram's share against the frequency list's.
    double baseUnigram = 0.5;
    // What a word counted in the user model is worth, in words counted in the base: the
    // user's own words are the surest guide to what they write next.
    double user = 4;
    // The words of the text before the cursor.
    double recency = 0.05;
    double recencyDecay = 0.95;  // per word back
};

class EnglishModel {
public:
    using Weights = EnglishWeights;

    explicit EnglishModel(Weights weights = {});

    // Reads the frequency list (lines "word<TAB>count") and presage's database. False with
    // the reason in error when the database cannot be read.
    bool load(std::string_view frequencies, const std::string& database, std::string& error);
    // Adds the counts of a user model in presage's format; one that does not exist (or has no
    // tables yet) holds nothing.
    void loadUser(const std::string& path);
    // Counts word (lower case) after history (the words before it, oldest first, at most two
    // used) in the user model.
    void learn(const std::vector<std::string>& history, const std::string& word);

    // Up to max words, best first, that begin with prefix and are longer than it, after
    // history (oldest first; the last two count) and with recent (the words before the
    // cursor, oldest first, for recency). All lower case.
    std::vector<std::string> predict(const std::vector<std::string>& history,
                                     const std::vector<std::string>& recent,
                                     std::string_view prefix, std::size_t max);

    std::size_t words() const { return m_offsets.size(); }

private:
    enum { kBase = 0, kUser = 1 };
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    // n-grams of one order: (history, word) -> count, sorted; words counted since the last
    // merge wait in a small sorted array of their own.
    class Table {
    public:
        struct Gram {
            std::uint64_t history;
            std::uint32_t word;
            std::uint32_t count;
        };
        void append(std::uint64_t history, std::uint32_t word, std::uint32_t count);
        void reserve(std::size_t more);  // before appending
        void finish();                   // after appending: sorts, adds up repeated n-grams
        // Counts one more; true when the n-gram is new.
        bool add(std::uint64_t history, std::uint32_t word);
        std::uint32_t count(std::uint64_t history, std::uint32_t word) const;
        // The n-grams of history, in the main and the fresh array.
        std::pair<const Gram*, const Gram*> main(std::uint64_t history) const;
        std::pair<const Gram*, const Gram*> fresh(std::uint64_t history) const;
        const std::vector<Gram>& grams() const { return m_main; }  // after finish()
        // What is taken off an n-gram counted count times (modified Kneser-Ney discounts,
        // from how many n-grams were counted once, twice, three and four times).
        double discount(std::uint32_t count) const
        {
            return count == 0 ? 0.0 : m_discount[std::min<std::uint32_t>(count, 3) - 1];
        }

    private:
        void discounts();
        std::vector<Gram> m_main;
        double m_discount[3] = {0.5, 1.0, 1.5};
        std::vector<Gram> m_fresh;
    };

    struct Source {
        std::vector<std::uint32_t> unigram;  // by word number
        // How many different words came before each word (its bigrams), by word number.
        std::vector<std::uint32_t> before;
        std::uint64_t beforeTotal = 0;
        Table bigram;
        Table trigram;
    };

    // Reads the bigrams and trigrams of a database in presage's format into source, and
    // counts how many different words came before each word.
    void readNgrams(sqlite3* db, Source& source);
    // The number of word w, or kNone.
    std::uint32_t find(std::string_view w) const;
    std::uint32_t intern(std::string_view w);
    std::string_view word(std::uint32_t id) const;
    void rehash(std::size_t slots);
    bool offerable(std::uint32_t id) const;

    Weights m_weights;
    // The words: NUL-separated in m_text, word i at m_offsets[i]. Words 0 to m_sorted - 1
    // are in alphabetical order (the frequency list's and the base's); later ones (words
    // only the user typed) are listed alphabetically in m_extra.
    std::string m_text;
    std::vector<std::uint32_t> m_offsets;
    std::uint32_t m_sorted = 0;
    std::vector<std::uint32_t> m_extra;
    std::vector<std::uint32_t> m_slots;  // open addressing, word numbers
    std::vector<float> m_frequency;      // the frequency list's probability, by word number
    // The sorted words with a base unigram probability, most probable first.
    std::vector<std::uint32_t> m_common;
    Source m_source[2];
    std::uint64_t m_total[2] = {0, 0};
    std::vector<std::uint32_t> m_userWords;  // words the user model counted
    // Scratch space of predict(): where each word's candidate is, by word number.
    std::vector<std::uint32_t> m_candidateOf;
};

}  // namespace dwell
