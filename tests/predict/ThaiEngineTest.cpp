// Thai by prefix from libthai's dictionary, ranked by the frequency list and the user's own
// use, with learned words split by libthai's word breaker.

#include "predict/ThaiEngine.h"

#include "LearnedTempDir.h"
#include "predict/Prediction.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace dwell {
namespace {

class ThaiEngineTest : public ::testing::Test {
protected:
    ThaiEngine engine(std::string_view frequencies = PredictionData::system().thaiFrequencies)
    {
        return {PredictionData::system().thaiDictionary, frequencies, dir.folder(), true};
    }
    static Suggestions after(ThaiEngine& e, std::u32string_view text)
    {
        TypingContext c;
        c.type(text, false);
        return e.suggest(c, 5);
    }
    static bool offers(const Suggestions& s, const std::u32string& word)
    {
        return std::find(s.words.begin(), s.words.end(), word) != s.words.end();
    }

    test::LearnedTempDir dir;
};

struct PrefixRow {
    const char* name;
    std::u32string typed;
    std::u32string prefix;
    std::u32string offered;
};

TEST_F(ThaiEngineTest, TheWordBeingTypedIsTheTailThatBeginsAKnownWord)
{
    ThaiEngine e = engine();
    const PrefixRow rows[] = {
        {"AloneInTheText", U"สวั", U"สวั", U"สวัสดี"},
        {"AfterTwoWordsWithoutSpaces", U"ผมชอบสวั", U"สวั", U"สวัสดี"},
        {"AfterASpace", U"hello สวั", U"สวั", U"สวัสดี"},
    };
    for (const PrefixRow& row : rows) {
        const Suggestions s = after(e, row.typed);
        EXPECT_EQ(s.prefix, row.prefix) << row.name;
        EXPECT_TRUE(offers(s, row.offered)) << row.name;
        for (const std::u32string& w : s.words)
            EXPECT_EQ(w.substr(0, s.prefix.size()), s.prefix) << row.name;
    }
}

TEST_F(ThaiEngineTest, ALatinWordOrNumberBeingTypedGetsNoThaiWords)
{
    ThaiEngine e = engine();
    EXPECT_TRUE(after(e, U"สวัสดี abc").words.empty());
    EXPECT_TRUE(after(e, U"สวัสดี 12").words.empty());
}

TEST_F(ThaiEngineTest, CommonerWordsComeFirstAndTheUsersOwnAheadOfThem)
{
    // A list of our own: สวัสดิการ is commoner than สวัสดี in it.
    ThaiEngine e = engine("สวัสดิการ\t40\nสวัสดี\t10\n");
    Suggestions s = after(e, U"สวัส");
    ASSERT_GE(s.words.size(), 2u);
    EXPECT_EQ(s.words[0], U"สวัสดิการ");
    EXPECT_EQ(s.words[1], U"สวัสดี");
    TypingContext c;
    c.type(U"สวัสดี ", false);
    e.learn(c, false);
    s = after(e, U"สวัส");
    EXPECT_EQ(s.words[0], U"สวัสดี") << "a word the user typed counts more than the text's";
}

TEST_F(ThaiEngineTest, TypedTextIsLearnedWordByWordIntoAPrivateFileAndForgotten)
{
    {
        ThaiEngine e = engine();
        TypingContext c;
        c.type(U"ผมชอบกินข้าว ", false);
        after(e, U"");  // loads the dictionary
        e.learn(c, false);
        EXPECT_EQ(e.userCount(U"ชอบ"), 1u);
        EXPECT_EQ(e.userCount(U"ข้าว"), 1u);
        EXPECT_EQ(e.userCount(U"ผมชอบกินข้าว"), 0u) << "split by the word breaker";
        EXPECT_EQ(test::LearnedTempDir::mode(dir.file(ThaiEngine::kUserWords)), 0600);
    }
    ThaiEngine again = engine();
    after(again, U"");
    EXPECT_EQ(again.userCount(U"ชอบ"), 1u) << "kept for the next start";
    std::string error;
    EXPECT_TRUE(again.clearLearned(error)) << error;
    EXPECT_EQ(again.userCount(U"ชอบ"), 0u);
    EXPECT_EQ(test::LearnedTempDir::mode(dir.file(ThaiEngine::kUserWords)), -1);
}

TEST_F(ThaiEngineTest, AWordTheDictionaryLacksIsOfferedOnceLearnedAndGoesWhenCleared)
{
    ThaiEngine e = engine("");
    ASSERT_FALSE(offers(after(e, U"ฟหก"), U"ฟหกด")) << "no such word in the dictionary";
    TypingContext c;
    c.type(U"ฟหกด", false);  // a run the breaker leaves whole
    e.learn(c, true);
    EXPECT_TRUE(offers(after(e, U"ฟหก"), U"ฟหกด"));
    std::string error;
    ASSERT_TRUE(e.clearLearned(error));
    EXPECT_FALSE(offers(after(e, U"ฟหก"), U"ฟหกด"));
}

TEST_F(ThaiEngineTest, RightAfterAChosenWordTheCommonestWordsAreOffered)
{
    ThaiEngine e = engine("การ\t90\nที่\t80\n");
    TypingContext c;
    c.type(U"สวัสดี", true);
    const Suggestions s = e.suggest(c, 5);
    EXPECT_TRUE(s.prefix.empty());
    ASSERT_GE(s.words.size(), 2u);
    EXPECT_EQ(s.words[0], U"การ");
}

}  // namespace
}  // namespace dwell
