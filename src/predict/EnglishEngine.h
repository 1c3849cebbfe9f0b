#pragma once
// US English: the words that complete the word being typed, from an n-gram model in memory
// (EnglishModel) of presage's English n-gram database, a list of how often words occur in
// general English, and the user model, an n-gram database in the learned folder that
// presage writes as the user ends words. The model is read at the first suggestion, not at
// start, so that a program that never predicts English never loads it; presage itself is
// made only to learn, at the first word learned.
//
// A suggestion costs no database query: the model counts each learned word in memory too,
// as presage counts it in the file.

#include "predict/EnglishModel.h"
#include "predict/LearnedFolder.h"
#include "predict/WordEngine.h"

#include <memory>
#include <string>
#include <string_view>

class Presage;

namespace dwell {

class EnglishEngine final : public WordEngine {
public:
    // database: presage's English n-gram database; frequencies: lines "word<TAB>count" of
    // general English. folder holds the user model (kUserModel); learn false: nothing is
    // written, and a user model that exists is read.
    EnglishEngine(std::string database, std::string_view frequencies, LearnedFolder folder,
                  bool learn, EnglishModel::Weights weights = {});
    ~EnglishEngine() override;

    static constexpr const char* kUserModel = "english.db";

    Suggestions suggest(const TypingContext& context, std::size_t max) override;
    void learn(const TypingContext& context, bool lastWordEnded) override;
    bool clearLearned(std::string& error) override;
    bool spaceAfterWord() const override { return true; }

    // Whether the model has been read (tests and the benchmark's start-up figure).
    bool loaded() const { return m_model != nullptr; }

private:
    class Stream;
    bool load();
    // Makes presage, which writes the user model.
    bool loadLearner();
    void unload();

    std::string m_database;
    std::string_view m_frequencies;
    LearnedFolder m_folder;
    bool m_learn;
    EnglishModel::Weights m_weights;
    bool m_failed = false;
    bool m_learnerFailed = false;
    std::unique_ptr<EnglishModel> m_model;
    std::unique_ptr<Stream> m_stream;
    std::unique_ptr<Presage> m_presage;
    // The words learned last in this context (at most two, oldest first), and the text up
    // to the end of the last one: what presage may read as history when it learns.
    std::vector<std::string> m_history;
    std::u32string m_learnedText;
    unsigned m_resetsSeen = 0;
};

}  // namespace dwell
