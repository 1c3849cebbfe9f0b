#pragma once
// US English through presage: its n-gram database of English and a user model of its own,
// an n-gram database in the learned folder that presage updates with each word the user
// ends. Presage is made at the first suggestion, not at start, so that a program that never
// predicts English never loads it.
//
// Presage answers in 2 to 10 ms, too slow to ask at every key: it is asked for a wide list
// once per word position, and while the user types on in the same word the list is narrowed
// to the typed prefix. The order of the narrowed list is presage's own (its probabilities
// do not depend on the prefix); presage is asked again only when too few words are left.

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
    bool load();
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
};

}  // namespace dwell
