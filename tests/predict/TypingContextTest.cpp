// The context of what the keyboards typed: what each edit does to it.

#include "predict/TypingContext.h"

#include <gtest/gtest.h>

namespace dwell {
namespace {

TEST(TypingContext, BackspaceTakesTheLastCharacterBack)
{
    TypingContext c;
    for (char32_t ch : U"word")
        if (ch)
            c.type(ch);
    c.backspace();
    EXPECT_EQ(c.text(), U"wor");
    EXPECT_FALSE(c.unknown());
}

TEST(TypingContext, BackspaceOnNothingLeavesTheContextUnknownUntilAWordEnds)
{
    TypingContext c;
    c.backspace();
    EXPECT_TRUE(c.unknown()) << "the cursor is inside text the context never saw";
    c.type(U'a');
    EXPECT_TRUE(c.unknown()) << "a letter continues the unseen word";
    c.type(U' ');
    EXPECT_FALSE(c.unknown()) << "a space starts a word the context sees whole";
}

TEST(TypingContext, ResetForgetsTextAndWordStarts)
{
    TypingContext c;
    c.type(U"สวัสดี", true);
    ASSERT_EQ(c.knownWordStarts().size(), 1u);
    c.reset();
    EXPECT_TRUE(c.empty());
    EXPECT_TRUE(c.knownWordStarts().empty());
}

TEST(TypingContext, BackspaceIntoAChosenWordDropsItsEnd)
{
    TypingContext c;
    c.type(U"ดี", true);
    c.backspace();
    EXPECT_TRUE(c.knownWordStarts().empty()) << "the word no longer ends there";
}

TEST(TypingContext, LongTextIsCutAtAWordBoundary)
{
    TypingContext c;
    for (std::size_t i = 0; i < TypingContext::kMaxChars; ++i)
        c.type(i % 6 == 5 ? U' ' : U'x');
    c.type(U'y');
    EXPECT_LE(c.text().size(), TypingContext::kMaxChars);
    EXPECT_NE(c.text().front(), U'x') << "no half word leads the context";
}

}  // namespace
}  // namespace dwell
