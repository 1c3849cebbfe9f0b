// The log: quiet unless asked, warnings always, one line per event naming its category.

#include "base/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace dwell::log {
namespace {

struct Line {
    Category category;
    Level level;
    std::string text;
};

// Catches the lines and turns the debug lines off again at the end, as a program starts.
class Caught {
public:
    Caught()
        : m_capture([this](Category c, Level l, std::string_view t) {
              lines.push_back({c, l, std::string(t)});
          })
    {
    }
    ~Caught() { enableDebug(""); }
    std::vector<Line> lines;

private:
    LogCapture m_capture;
};

void writeOneOfEach()
{
    for (Category c : {Category::Platform, Category::Settings, Category::Keys, Category::Panels}) {
        debug(c, "traced");
        warning(c, "failed");
    }
}

TEST(Log, WithoutDebugOnlyWarningsAreWritten)
{
    Caught caught;
    writeOneOfEach();
    ASSERT_EQ(caught.lines.size(), 4u);
    for (const Line& line : caught.lines) {
        EXPECT_EQ(line.level, Level::Warning);
        EXPECT_EQ(line.text, "failed");
    }
}

TEST(Log, DebugSpecTurnsOnTheCategoriesItNames)
{
    const struct {
        const char* wanted;
        std::vector<Category> on;
    } rows[] = {
        {"1", {Category::Platform, Category::Settings, Category::Keys, Category::Panels}},
        {"ALL", {Category::Platform, Category::Settings, Category::Keys, Category::Panels}},
        {"platform", {Category::Platform}},
        {"keys,Panels", {Category::Keys, Category::Panels}},
        {"keys,nonsense,", {Category::Keys}},
        {"0", {}},
        {"no", {}},
        {"", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.wanted);
        Caught caught;
        enableDebug(row.wanted);
        writeOneOfEach();
        std::vector<Category> traced;
        for (const Line& line : caught.lines)
            if (line.level == Level::Debug)
                traced.push_back(line.category);
        EXPECT_EQ(traced, row.on);
    }
}

TEST(Log, DebugWithMakesNoTextForACategoryThatIsOff)
{
    Caught caught;
    enableDebug("keys");
    int made = 0;
    debugWith(Category::Platform, [&] {
        ++made;
        return std::string("x");
    });
    debugWith(Category::Keys, [&] {
        ++made;
        return std::string("y");
    });
    EXPECT_EQ(made, 1);
    ASSERT_EQ(caught.lines.size(), 1u);
    EXPECT_EQ(caught.lines[0].text, "y");
}

TEST(Log, ALineOnStandardErrorNamesTheProgramTheCategoryAndTheText)
{
    // Standard error goes to a pipe for the length of the test.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(fds[1], STDERR_FILENO);
    warning(Category::Platform, "Mutter remote desktop: Start failed");
    enableDebug("settings");
    debug(Category::Settings, "read setting.ini");
    enableDebug("");
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    ::close(fds[1]);
    std::string out;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    const std::string program = program_invocation_short_name;
    EXPECT_EQ(out, program + ": platform: warning: Mutter remote desktop: Start failed\n" + program
                       + ": settings: read setting.ini\n");
}

}  // namespace
}  // namespace dwell::log
