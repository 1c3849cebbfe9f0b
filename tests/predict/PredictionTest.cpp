// Prediction as the keyboards use it: the context starts afresh when the cursor may have
// moved without a key of ours, the active input language chooses the engine, and choosing
// a candidate types the rest of its word.

#include "predict/Prediction.h"

#include "LearnedTempDir.h"
#include "platform/RecordingPlatform.h"

#include <gtest/gtest.h>

namespace dwell {
namespace {

class PredictionTest : public ::testing::Test {
protected:
    void type(std::u32string_view text)
    {
        for (char32_t c : text)
            prediction.typed(c);
    }

    RecordingPlatform platform;
    test::LearnedTempDir dir;
    unsigned own = 0;
    Prediction prediction{platform, dir.folder()};
    void SetUp() override
    {
        prediction.setOwnPresses([this] { return own; });
    }
};

TEST_F(PredictionTest, AnotherFocusedWindowStartsTheContextAfresh)
{
    platform.foregroundWindow = 7;
    type(U"wor");
    platform.foregroundWindow = 8;
    EXPECT_TRUE(prediction.checkCursor());
    EXPECT_TRUE(prediction.context().empty());
}

TEST_F(PredictionTest, APressElsewhereStartsTheContextAfreshAndOneOnOurPanelsDoesNot)
{
    type(U"wor");
    ++platform.buttonPresses;
    ++own;  // the press was on a key of ours
    EXPECT_FALSE(prediction.checkCursor());
    EXPECT_EQ(prediction.context().text(), U"wor");
    ++platform.buttonPresses;  // and this one in the application
    EXPECT_TRUE(prediction.checkCursor());
    EXPECT_TRUE(prediction.context().empty());
}

TEST_F(PredictionTest, APressElsewhereBeforeAKeyLetsTheKeyBeginTheNewContext)
{
    type(U"wor");
    ++platform.buttonPresses;
    prediction.typed(U'x');
    EXPECT_EQ(prediction.context().text(), U"x");
}

TEST_F(PredictionTest, TheActiveLayoutChoosesTheEngine)
{
    platform.layouts = {kLayoutUsEnglish, kLayoutThai, "00000407"};
    const std::pair<size_t, Prediction::Language> rows[] = {
        {0, Prediction::Language::English},
        {1, Prediction::Language::Thai},
        {2, Prediction::Language::None},
    };
    for (const auto& [active, language] : rows) {
        platform.activeLayout = active;
        EXPECT_EQ(prediction.language(), language) << platform.layouts[active];
    }
    platform.activeLayout = 2;
    type(U"wor");
    EXPECT_TRUE(prediction.candidates().empty()) << "a German layout has no engine";
}

TEST_F(PredictionTest, SwitchedOffItOffersNothing)
{
    prediction.setOptions({false, 5, true});
    type(U"wor");
    EXPECT_TRUE(prediction.candidates().empty());
}

TEST_F(PredictionTest, ChoosingAnEnglishWordTypesItsRestAndASpace)
{
    type(U"wor");
    const std::vector<std::string> words = prediction.candidates();
    const auto world = std::find(words.begin(), words.end(), "world");
    ASSERT_NE(world, words.end());
    EXPECT_EQ(prediction.choose(world - words.begin()), "ld ");
    EXPECT_EQ(prediction.context().text(), U"world ");
}

TEST_F(PredictionTest, ChoosingAThaiWordTypesItsRestAndNoSpace)
{
    platform.layouts = {kLayoutThai};
    type(U"สวั");
    const std::vector<std::string> words = prediction.candidates();
    const auto sawatdee = std::find(words.begin(), words.end(), "สวัสดี");
    ASSERT_NE(sawatdee, words.end());
    EXPECT_EQ(prediction.choose(sawatdee - words.begin()), "สดี");
    EXPECT_EQ(prediction.context().text(), U"สวัสดี");
}

TEST_F(PredictionTest, AtMostTheCandidatesAskedFor)
{
    for (int n : {1, 3, 8}) {
        prediction.setOptions({true, n, true});
        type(U"t");
        EXPECT_EQ(prediction.candidates().size(), static_cast<size_t>(n)) << n;
        prediction.reset(Prediction::Reset::CursorMoves);
    }
}

TEST_F(PredictionTest, ClearingForgetsBothLanguagesFiles)
{
    // The keyboards ask for candidates after every key, which makes each engine at once.
    prediction.candidates();
    type(U"zorblat zorblat ");
    platform.layouts = {kLayoutThai};
    prediction.candidates();
    type(U"ผมชอบ ");
    ASSERT_EQ(test::LearnedTempDir::mode(dir.file("english.db")), 0600);
    ASSERT_EQ(test::LearnedTempDir::mode(dir.file("thai-words.txt")), 0600);
    std::string error;
    EXPECT_TRUE(prediction.clearLearned(error)) << error;
    EXPECT_EQ(test::LearnedTempDir::mode(dir.file("english.db")), -1);
    EXPECT_EQ(test::LearnedTempDir::mode(dir.file("thai-words.txt")), -1);
    ASSERT_NE(test::LearnedTempDir::mode(dir.folder().path()), -1);
}

}  // namespace
}  // namespace dwell
