// US English through presage, with its own English database and a user model in a private
// temporary folder.

#include "predict/EnglishEngine.h"

#include "LearnedTempDir.h"
#include "predict/Prediction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace dwell {
namespace {

class EnglishEngineTest : public ::testing::Test {
protected:
    EnglishEngine engine(bool learn)
    {
        const PredictionData data = PredictionData::system();
        return {data.englishDatabase, data.englishFrequencies, dir.folder(), learn};
    }
    // Types text as the keyboards would: the engine learns each word that ends.
    static void type(EnglishEngine& e, TypingContext& c, std::u32string_view text)
    {
        for (char32_t ch : text) {
            const bool ends = !c.empty() && isWordChar(c.text().back()) && !isWordChar(ch);
            c.type(ch);
            if (ends)
                e.learn(c, false);
        }
    }
    static bool offers(const Suggestions& s, const std::u32string& word)
    {
        return std::find(s.words.begin(), s.words.end(), word) != s.words.end();
    }
    // Each row: after the text typed, the engine offers the word among 5 candidates.
    using Offered = std::pair<std::u32string, std::u32string>;
    static void expectOffered(EnglishEngine& e, std::initializer_list<Offered> rows)
    {
        for (const auto& [typed, expected] : rows) {
            TypingContext c;
            c.type(typed, false);
            EXPECT_TRUE(offers(e.suggest(c, 5), expected))
                << std::string(typed.begin(), typed.end());
        }
    }

    test::LearnedTempDir dir;
};

TEST_F(EnglishEngineTest, WorIsCompletedWithWorldAndTheModelLoadsOnlyWhenAsked)
{
    EnglishEngine e = engine(true);
    EXPECT_FALSE(e.loaded()) << "the model is read at the first suggestion, not before";
    TypingContext c;
    c.type(U"hello wor", false);
    const Suggestions s = e.suggest(c, 5);
    EXPECT_TRUE(e.loaded());
    EXPECT_EQ(s.prefix, U"wor");
    EXPECT_TRUE(offers(s, U"world"));
    for (const std::u32string& w : s.words)
        EXPECT_EQ(w.substr(0, 3), U"wor");
}

TEST_F(EnglishEngineTest, CandidatesFollowTheCaseTyped)
{
    EnglishEngine e = engine(false);
    expectOffered(e, {{U"Wor", U"World"}, {U"WOR", U"WORLD"}, {U"The end. wor", U"world"}});
    TypingContext sentence;
    sentence.type(U"It ended. ", false);
    const Suggestions s = e.suggest(sentence, 5);
    ASSERT_FALSE(s.words.empty());
    EXPECT_TRUE(s.words[0][0] >= U'A' && s.words[0][0] <= U'Z')
        << "a sentence starts with a capital";
}

// Presage's database is small (a few thousand words of fiction): words it never met come
// from the frequency list of general English; and what is typed already is never offered,
// since choosing it would only type the space.
TEST_F(EnglishEngineTest, WordsTheDatabaseNeverMetComeFromTheFrequencyListAndNeverTheTypedWord)
{
    EnglishEngine e = engine(false);
    expectOffered(
        e, {{U"she answered the telepho", U"telephone"}, {U"in the refri", U"refrigerator"}});
    for (const std::u32string& typed : {std::u32string(U"of the"), std::u32string(U"and I")}) {
        TypingContext c;
        c.type(typed, false);
        const Suggestions s = e.suggest(c, 8);
        EXPECT_FALSE(s.words.empty());
        EXPECT_FALSE(offers(s, s.prefix)) << std::string(typed.begin(), typed.end());
    }
    // Another list, another vocabulary.
    EnglishEngine own(PredictionData::system().englishDatabase, "zyxwords\t100\n", dir.folder(),
                      false);
    TypingContext c;
    c.type(U"the zyx", false);
    EXPECT_TRUE(offers(own.suggest(c, 5), U"zyxwords"));
}

// A word that neither the database, the list nor the user model holds (a name, mostly) is
// offered again from the text before it, learning off, and never once it is typed in full.
TEST_F(EnglishEngineTest, AWordNoModelKnowsIsOfferedAgainFromTheTextBeforeIt)
{
    EnglishEngine e = engine(false);
    expectOffered(e, {{U"Mr Quibbleworth came in. Then Qu", U"Quibbleworth"},
                      {U"the zorblaxes were loud, and zo", U"zorblaxes"},
                      {U"a zorblax's tail and a zorbl", U"zorblax"}});
    TypingContext whole;
    whole.type(U"Quibbleworth came. Quibbleworth", false);
    EXPECT_FALSE(offers(e.suggest(whole, 5), U"Quibbleworth"));
    TypingContext afresh;
    afresh.type(U"Quibbleworth came.", false);
    afresh.reset();
    afresh.type(U"Qu", false);
    EXPECT_FALSE(offers(e.suggest(afresh, 5), U"Quibbleworth"))
        << "nothing is kept past the context";
}

TEST_F(EnglishEngineTest, NoWordToCompleteOffersNothing)
{
    EnglishEngine e = engine(false);
    for (const std::u32string& text : {std::u32string(U"route 66"), std::u32string(U"ab\u0E01")}) {
        TypingContext c;
        c.type(text, false);
        EXPECT_TRUE(e.suggest(c, 5).words.empty());
    }
    TypingContext unknown;
    unknown.backspace();
    EXPECT_TRUE(e.suggest(unknown, 5).words.empty()) << "the cursor is inside unseen text";
}

TEST_F(EnglishEngineTest, ItLearnsTheWordsTheUserEndsIntoAPrivateUserModelAndForgetsThem)
{
    {
        EnglishEngine e = engine(true);
        TypingContext c;
        type(e, c, U"the zorblat sings, the zorblat dances. ");
        EXPECT_EQ(test::LearnedTempDir::mode(dir.file(EnglishEngine::kUserModel)), 0600);
        EXPECT_EQ(test::LearnedTempDir::mode(dir.folder().path()), 0700);
    }
    // Another start reads what was learned.
    EnglishEngine again = engine(true);
    TypingContext c;
    c.type(U"the zo", false);
    EXPECT_TRUE(offers(again.suggest(c, 5), U"zorblat"));

    std::string error;
    EXPECT_TRUE(again.clearLearned(error)) << error;
    EXPECT_EQ(test::LearnedTempDir::mode(dir.file(EnglishEngine::kUserModel)), -1);
    EXPECT_FALSE(offers(again.suggest(c, 5), U"zorblat"));
}

// Presage stops the program on an assertion when its user model holds a word as history
// that it never counted: numbers, Thai words and the fragment of a word the context never
// saw must never become such history. Predicting after each word reads every n-gram learned.
TEST_F(EnglishEngineTest, LearningTextWithNumbersThaiAndUnseenWordsKeepsTheModelWhole)
{
    EnglishEngine e = engine(true);
    TypingContext c;
    c.backspace();  // the cursor sits in a word the context never saw
    const std::u32string text =
        U"ing then in 1811 he came home. she said \u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35 to him "
        U"in 1811 he came home again, and in 1811 he came ";
    for (char32_t ch : text) {
        const bool ends = !c.empty() && isWordChar(c.text().back()) && !isWordChar(ch);
        c.type(ch);
        if (ends) {
            e.learn(c, false);
            e.suggest(c, 5);
        }
    }
    TypingContext probe;
    probe.type(U"in 1811 he ", false);
    EXPECT_TRUE(offers(e.suggest(probe, 5), U"came"));
}

TEST_F(EnglishEngineTest, ALineBegunWithEnterStartsASentence)
{
    EnglishEngine e = engine(false);
    TypingContext c;
    c.reset(true);
    const Suggestions s = e.suggest(c, 5);
    ASSERT_FALSE(s.words.empty());
    EXPECT_TRUE(s.words[0][0] >= U'A' && s.words[0][0] <= U'Z');
    TypingContext moved;
    moved.reset(false);
    const Suggestions m = e.suggest(moved, 5);
    ASSERT_FALSE(m.words.empty());
    EXPECT_TRUE(m.words[0][0] >= U'a' && m.words[0][0] <= U'z') << "the cursor may be mid-sentence";
}

TEST_F(EnglishEngineTest, WithLearningOffNothingIsWritten)
{
    EnglishEngine e = engine(false);
    TypingContext c;
    type(e, c, U"the zorblat sings. wor");
    e.suggest(c, 5);
    EXPECT_EQ(test::LearnedTempDir::mode(dir.file(EnglishEngine::kUserModel)), -1);
}

TEST_F(EnglishEngineTest, AWordCutByAResetIsNotLearned)
{
    EnglishEngine e = engine(true);
    TypingContext c;
    type(e, c, U"the zorbl");
    e.learn(c, false);  // the context starts afresh mid-word
    c.reset();
    c.type(U"the zo", false);
    EXPECT_FALSE(offers(e.suggest(c, 5), U"zorbl"));
}

}  // namespace
}  // namespace dwell
