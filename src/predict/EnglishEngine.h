#pragma once
// US English through presage: its n-gram database of English and a user model of its own,
// an n-gram database in the learned folder that presage updates with each word the user
// ends. Presage is made at the first suggestion, not at start, so that a program that never
// predicts English never loads it.
//
// Presage takes 1 to 10 ms to answer, more the more words it is asked for: it is asked for a
// few more than are shown, and while the user types on in the same word that list is
// narrowed to the typed prefix. The order of the narrowed list is presage's own (its
// probabilities do not depend on the prefix); presage is asked again when too few are left.

#include "predict/LearnedFolder.h"
#include "predict/WordEngine.h"

#include <memory>
#include <string>

class Presage;

namespace dwell {

class EnglishEngine final : public WordEngine {
public:
    // database: presage's English n-gram database. folder holds the user model
    // (kUserModel); learn false: nothing is written, and a user model that exists is read.
    EnglishEngine(std::string database, LearnedFolder folder, bool learn);
    ~EnglishEngine() override;

    static constexpr const char* kUserModel = "english.db";

    Suggestions suggest(const TypingContext& context, std::size_t max) override;
    void learn(const TypingContext& context, bool lastWordEnded) override;
    bool clearLearned(std::string& error) override;
    bool spaceAfterWord() const override { return true; }

    // Whether presage has been made (tests and the benchmark's start-up figure).
    bool loaded() const { return m_presage != nullptr; }

private:
    class Stream;
    // Makes presage, able to offer at least shown words.
    bool load(std::size_t shown);
    void unload();

    std::string m_database;
    LearnedFolder m_folder;
    bool m_learn;
    bool m_failed = false;
    std::unique_ptr<Stream> m_stream;
    std::unique_ptr<Presage> m_presage;
    // The last wide answer: for which text before the word, and for which prefix.
    std::string m_cachedBefore;
    std::string m_cachedPrefix;
    std::vector<std::string> m_cached;
    std::size_t m_list = 0;  // how many words presage answers with
    // The words learned last in this context (at most two, oldest first), and the text up
    // to the end of the last one: what presage may read as history when it learns.
    std::vector<std::string> m_history;
    std::u32string m_learnedText;
    unsigned m_resetsSeen = 0;
};

}  // namespace dwell
