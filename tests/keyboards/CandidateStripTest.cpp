// The candidate strip of the full and the typing keyboard, built for real (offscreen) against
// a recording platform, with what word prediction learns in a private temporary folder.

#include "../kit/PanelFixture.h"
#include "predict/LearnedTempDir.h"

#include "keyboards/CandidateStrip.h"
#include "keyboards/KFullMain.h"
#include "keyboards/Ktype.h"
#include "keyboards/WordPrediction.h"

#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace dwell {
namespace {

class CandidateStripTest : public test::PanelFixture<> {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        writeDelay(1);
        prediction = std::make_unique<WordPrediction>(platform, learned.folder());
    }
    void TearDown() override
    {
        full.reset();
        type.reset();
        prediction.reset();
    }
    void makeFull(const std::string& moreSettings = "")
    {
        writeFile("[Keyboard]\nDelay Click=1\n" + moreSettings);
        full = std::make_unique<TFormKFull>(context(), [] {});
        full->enablePrediction(*prediction);
        full->show();
        strip = full->candidateStrip();
    }
    void clickKey(const char* name) { clickOn(full->button(name)); }
    // The candidate button that shows word; nullptr when none does.
    ShapeButton* candidateFor(const std::string& word)
    {
        const auto& words = strip->words();
        const auto at = std::find(words.begin(), words.end(), word);
        return at == words.end() ? nullptr : strip->candidate(int(at - words.begin()));
    }
    int visibleCandidates() const
    {
        int n = 0;
        for (int i = 0; i < CandidateStrip::kMaxCandidates; ++i)
            n += strip->candidate(i)->isVisibleTo(strip);
        return n;
    }

    test::LearnedTempDir learned;
    std::unique_ptr<WordPrediction> prediction;
    std::unique_ptr<TFormKFull> full;
    std::unique_ptr<TFormKType> type;
    CandidateStrip* strip = nullptr;
};

TEST_F(CandidateStripTest, ItSitsOnTheKeyboardsBottomEdgeAndMovesRollsAndHidesWithIt)
{
    makeFull();
    ASSERT_TRUE(strip->isVisible());
    const auto below = [&] {
        return strip->y() == full->frameGeometry().bottom() + 1 && strip->x() == full->x();
    };
    const auto above = [&] {
        return strip->frameGeometry().bottom() + 1 == full->frameGeometry().top()
               && strip->x() == full->x();
    };
    EXPECT_TRUE(below()) << "covers no key: below the keyboard at its first place";
    full->move(200, 100);
    EXPECT_TRUE(below()) << "moved with it";
    const int screenBottom = full->screen()->geometry().bottom();
    full->move(0, screenBottom - full->height() - 5);
    EXPECT_TRUE(above()) << "above it where the screen ends below";
    full->rollToggle(*full->button("BtnRoll"));  // the strip at the screen's bottom
    EXPECT_TRUE(below() || above()) << "rolled with it";
    EXPECT_LE(strip->frameGeometry().bottom(), screenBottom);
    full->hide();
    EXPECT_FALSE(strip->isVisible());
}

TEST_F(CandidateStripTest, ItNeverTakesTheFocus)
{
    makeFull();
    EXPECT_TRUE(strip->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(strip->testAttribute(Qt::WA_ShowWithoutActivating));
}

TEST_F(CandidateStripTest, RestingOnACandidateTypesTheRestOfItsWordAndASpaceOncePerRest)
{
    makeFull();
    clickKey("Btn14");
    clickKey("Btn21");
    clickKey("Btn16");
    ShapeButton* world = candidateFor("world");
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->caption(), QStringLiteral("world")) << "a push button named by its word";
    platform.clear();
    enter(world);
    strip->TimerClickTimer();
    const auto L = "0x4c,0x26", D = "0x44,0x20", Space = "0x20,0x39";
    EXPECT_EQ(platform.keyEvents(),
              (std::vector<std::string>{
                  std::string("keybd_event(") + L + ",0)", std::string("keybd_event(") + L + ",2)",
                  std::string("keybd_event(") + D + ",0)", std::string("keybd_event(") + D + ",2)",
                  std::string("keybd_event(") + Space + ",0)",
                  std::string("keybd_event(") + Space + ",2)"}));
    EXPECT_EQ(prediction->prediction().context().text(), U"world ");
    // The words changed under the still pointer: it does not act again until it leaves.
    platform.clear();
    strip->TimerClickTimer();
    strip->TimerClickTimer();
    EXPECT_TRUE(platform.keyEvents().empty());
    leave(world);
    EXPECT_TRUE(platform.heldKeys().empty());
}

TEST_F(CandidateStripTest, ALatchedShiftIsLetGoBeforeAWordIsTyped)
{
    makeFull();
    clickKey("BtnSHift");
    clickKey("Btn14");  // W
    ASSERT_EQ(prediction->prediction().context().text(), U"W");
    ASSERT_FALSE(strip->words().empty());
    platform.clear();
    clickOn(strip->candidate(0));
    EXPECT_FALSE(full->latches().ShiftLatched);
    EXPECT_TRUE(platform.heldKeys().empty());
}

TEST_F(CandidateStripTest, TheSettingsChooseHowManyAndWhetherAtAll)
{
    makeFull("[Prediction]\nCandidates=3\n");
    clickKey("Btn19");  // t
    EXPECT_EQ(visibleCandidates(), 3);
    full->hide();
    writeFile("[Keyboard]\nDelay Click=1\n[Prediction]\nEnabled=0\n");
    full->show();
    EXPECT_FALSE(strip->isVisible()) << "switched off, the strip is not shown";
    clickKey("Btn19");
    EXPECT_FALSE(strip->isVisible());
}

TEST_F(CandidateStripTest, ACandidateFromBeforeAClickElsewhereIsNotTyped)
{
    makeFull();
    clickKey("Btn14");
    ASSERT_FALSE(strip->words().empty());
    ++platform.buttonPresses;  // the user clicked into the application
    platform.clear();
    strip->choose(0);
    EXPECT_TRUE(platform.keyEvents().empty());
    EXPECT_TRUE(prediction->prediction().context().empty());
}

TEST_F(CandidateStripTest, ForgetAsksFirstAndOnOkForgetsWhatWasLearned)
{
    makeFull();
    const auto typeKeys = [&](std::initializer_list<const char*> keys) {
        for (const char* key : keys)
            clickKey(key);
    };
    // "zorblat zo": a word no dictionary has, learned, then offered.
    typeKeys({"Btn37", "Btn21", "Btn16", "Btn41", "Btn33", "Btn25", "Btn17", "BtnSpc", "Btn37",
              "Btn21"});
    ASSERT_NE(candidateFor("zorblat"), nullptr);
    EXPECT_EQ(test::LearnedTempDir::mode(learned.file("english.db")), 0600);
    messages.answer = false;
    clickOn(strip->forgetButton());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].find("Forget every word"), std::string::npos) << messages.shown[0];
    EXPECT_NE(candidateFor("zorblat"), nullptr) << "Cancel keeps it";
    messages.answer = true;
    clickOn(strip->forgetButton());
    EXPECT_EQ(candidateFor("zorblat"), nullptr);
}

TEST_F(CandidateStripTest, TheTypingKeyboardHasOneToo)
{
    type = std::make_unique<TFormKType>(context(), [] {});
    type->enablePrediction(*prediction);
    type->show();
    ASSERT_NE(type->candidateStrip(), nullptr);
    EXPECT_TRUE(type->candidateStrip()->isVisible());
    EXPECT_EQ(type->candidateStrip()->width(), type->width());
    clickOn(type->button("Btn14"));
    EXPECT_FALSE(type->candidateStrip()->words().empty());
}

}  // namespace
}  // namespace dwell
