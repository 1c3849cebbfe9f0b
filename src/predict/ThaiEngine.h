#pragma once
// Thai: words by prefix from libthai's dictionary, ranked by how often each occurs in real
// Thai text (a frequency list made at build time from the Thai translations that Debian
// packages carry) and by how often the user typed it. Thai has no spaces between words, so
// the word being typed is found with libthai's word breaker: the longest tail of the Thai
// text that starts at a break and begins some known word. The words of the text the user
// ends are learned, split by the same word breaker, and kept in kUserWords.
//
// The dictionary is read at the first suggestion, not at start.

#include "predict/LearnedFolder.h"
#include "predict/WordEngine.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dwell {

class ThaiEngine final : public WordEngine {
public:
    // dictionary: libthai's word trie; frequencies: lines "word<TAB>count" (UTF-8).
    ThaiEngine(std::string dictionary, std::string_view frequencies, LearnedFolder folder,
               bool learn);
    ~ThaiEngine() override;

    static constexpr const char* kUserWords = "thai-words.txt";

    Suggestions suggest(const TypingContext& context, std::size_t max) override;
    void learn(const TypingContext& context, bool lastWordEnded) override;
    bool clearLearned(std::string& error) override;
    bool spaceAfterWord() const override { return false; }

    bool loaded() const { return m_loaded; }
    // How often the user typed word (0 when never); for tests.
    unsigned userCount(const std::u32string& word) const;
    // The word breaker's breaks in text (positions after which a word ends).
    std::vector<std::size_t> breaks(const std::u32string& text) const;

private:
    struct Entry {
        std::u32string word;
        unsigned frequency;  // in the real text
        unsigned user;       // typed by the user
        bool known;          // in the dictionary or the real text, not only typed
    };
    struct Breaker;

    bool load();
    void loadUserWords();
    void saveUserWords();
    void countUserWord(const std::u32string& word);
    // The entries that begin with prefix, as a range of m_entries.
    std::pair<std::size_t, std::size_t> range(std::u32string_view prefix) const;
    static double score(const Entry& e);
    // The commonest words, best first (offered when nothing of a word is typed yet).
    const std::vector<std::size_t>& common();

    std::string m_dictionary;
    std::string_view m_frequencies;
    LearnedFolder m_folder;
    bool m_learn;
    bool m_loaded = false;
    bool m_failed = false;
    std::vector<Entry> m_entries;  // sorted by word
    std::vector<std::size_t> m_common;
    bool m_commonStale = true;
    std::unique_ptr<Breaker> m_breaker;
};

}  // namespace dwell
