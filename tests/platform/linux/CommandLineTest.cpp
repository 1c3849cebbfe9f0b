// Command lines are split into words as a shell would, and nothing else a shell does happens.

#include "platform/linux/CommandLine.h"

#include <gtest/gtest.h>

namespace dwell {
namespace {

using Words = std::vector<std::string>;

struct SplitCase {
    const char* name;
    const char* line;
    Words words;
};

const SplitCase kSplitCases[] = {
    // clang-format off
    {"BlanksSeparateWords", "  prog\ta   b\n", {"prog", "a", "b"}},
    {"SingleQuotesKeepEverything", R"(p 'a "b" \c $x')", {"p", R"(a "b" \c $x)"}},
    {"DoubleQuotesKeepBlanks", R"(p "a  b")", {"p", "a  b"}},
    {"DoubleQuotesEscapeOnlyFourCharacters", R"(p "\$ \` \" \\ \n")", {"p", R"($ ` " \ \n)"}},
    {"BackslashKeepsTheNextCharacter", R"(p a\ b \' \")", {"p", "a b", "'", "\""}},
    {"BackslashNewlineJoinsLines", "p a\\\nb", {"p", "ab"}},
    {"QuotedPartsJoinTheirWord", R"(p a'b c'"d e"f)", {"p", "ab cd ef"}},
    {"EmptyQuotesMakeAnEmptyWord", R"(p '' "")", {"p", "", ""}},
    // clang-format on
    {"ShellSyntaxIsLiteral",
     "p ; $(id) `id` * ~ > x | y && $HOME",
     {"p", ";", "$(id)", "`id`", "*", "~", ">", "x", "|", "y", "&&", "$HOME"}},
    {"PathsWithSpacesInQuotes",
     R"("/opt/My App/run" --file="a b.txt")",
     {"/opt/My App/run", "--file=a b.txt"}},
    {"EmptyLineHasNoWords", "   ", {}},
};

class SplitCommandLine : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLine, SplitsLikeAShellWithoutExpanding)
{
    const std::optional<Words> words = splitCommandLine(GetParam().line);
    ASSERT_TRUE(words.has_value());
    EXPECT_EQ(*words, GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(Rules, SplitCommandLine, testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SplitCommandLineRefuses, UnfinishedQuotesAndTrailingBackslash)
{
    for (const char* line : {"p 'a", "p \"a", "p \"a\\\"", "p a\\"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(splitCommandLine(line).has_value());
    }
}

}  // namespace
}  // namespace dwell
