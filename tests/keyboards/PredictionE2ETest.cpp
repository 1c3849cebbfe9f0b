// Word prediction on a private X desktop: the real tapdeck with "Delay Click" 1, an xterm
// running `cat > file` that keeps the keyboard focus, the candidate strip of the full
// keyboard read through AT-SPI as a screen reader reads it, and the pointer resting on keys
// and candidates as a user's would.

#include "support/AtSpi.h"
#include "support/Tapdeck.h"
#include "support/XSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace dwell::test {
namespace {

constexpr const char* kStrip = "FormKeyFullCandidates";

class PredictionE2E : public ::testing::Test {
public:
    PredictionE2E() : session("us,th"), tapdeck(session) {}

    void SetUp() override
    {
        if (const std::string why = AtSpi::missing(session); !why.empty())
            GTEST_SKIP() << why;
        atspi = std::make_unique<AtSpi>(session);
        typed = session.tempDir() + "/typed.txt";
        tapdeck.writeSettings("[Keyboard]\nDelay Click=1\n");
        session.startCatTerminal(typed);
        terminal = session.focusedWindow();
        session.listenToKeys(terminal);
        tapdeck.start(atspi->env());
        session.click("Main", "BtnKFull");
        session.waitForWindow("FormKeyFull");
        session.waitForWindow(kStrip);
        tapdeck.rollUpLauncher();
        pointAway();
    }

    void pointAway() { session.movePointer(1100, 60); }

    // Rests on a control until the terminal has received presses more keys, then leaves
    // before the next delay could type one more.
    void restUntilKeys(const std::string& window, const std::string& control, int presses)
    {
        const int before = session.keyPressesSeen(terminal);
        session.pointAt(window, control);
        waitUntil(std::to_string(presses) + " key(s) from resting on " + control,
                  [&] { return session.keyPressesSeen(terminal) >= before + presses; });
        pointAway();
        EXPECT_EQ(session.focusedWindow(), terminal)
            << "the focus left the terminal at " << control;
    }

    // The words of the strip's push buttons, in order, as a screen reader reads them.
    std::vector<std::string> candidates()
    {
        std::vector<std::string> words;
        std::istringstream lines(atspi->read(""));
        bool inStrip = false;
        for (std::string line; std::getline(lines, line);) {
            const std::string role = line.substr(0, line.find('|'));
            const std::string name = line.substr(line.find('|') + 1);
            // A panel reads as a filler named by its window title; the fillers inside it have
            // no name.
            if (role == "window" || role == "frame" || role == "dialog"
                || (role == "filler" && !name.empty()))
                inStrip = name == kStrip;
            else if (inStrip && role == "push button" && !name.empty()
                     && name != "Forget learned words")
                words.push_back(name);
        }
        return words;
    }

    // Waits until the strip offers word; returns the name of its button.
    std::string candidateButton(const std::string& word)
    {
        std::vector<std::string> words;
        const bool offered = waitFor([&] {
            words = candidates();
            return std::find(words.begin(), words.end(), word) != words.end();
        });
        std::ostringstream seen;
        for (const std::string& w : words)
            seen << " [" << w << "]";
        if (!offered)
            throw WaitTimeout("the strip never offered \"" + word + "\"; it offers" + seen.str());
        const auto at = std::find(words.begin(), words.end(), word) - words.begin();
        return "Candidate" + std::to_string(at + 1);
    }

    std::string typedLine()
    {
        waitUntil("a line ending in " + typed, [&] { return readFile(typed).ends_with('\n'); });
        return readFile(typed);
    }

    void expectNothingHeld()
    {
        EXPECT_TRUE(waitFor([&] { return session.keysDown().empty(); })) << "a key is still held";
    }

    XSession session;
    Tapdeck tapdeck;
    std::unique_ptr<AtSpi> atspi;
    std::string typed;
    unsigned long terminal = 0;
};

TEST_F(PredictionE2E, RestingOnWorThenOnTheCandidateWorldTypesWorldAndASpace)
{
    restUntilKeys("FormKeyFull", "Btn14", 1);  // w
    restUntilKeys("FormKeyFull", "Btn21", 1);  // o
    restUntilKeys("FormKeyFull", "Btn16", 1);  // r
    const std::string world = candidateButton("world");
    restUntilKeys(kStrip, world, 3);  // l, d and the space
    session.click("FormKeyFull", "BtnEnter");
    EXPECT_EQ(typedLine(), "world \n");
    EXPECT_EQ(session.focusedWindow(), terminal) << "the strip took the focus";
    expectNothingHeld();
    // What was learned stays in the test's own data folder, the user's alone.
    const std::string db = session.tempDir() + "/data/dwellpad/english.db";
    struct stat st {};
    ASSERT_EQ(::stat(db.c_str(), &st), 0) << db;
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A click in the application may move its text cursor: the strip stops offering words that
// complete "wor" (the program hears of the press through XInput 2, as of any press outside
// its panels).
TEST_F(PredictionE2E, AClickInTheTerminalStartsTheContextAfresh)
{
    restUntilKeys("FormKeyFull", "Btn14", 1);
    restUntilKeys("FormKeyFull", "Btn21", 1);
    restUntilKeys("FormKeyFull", "Btn16", 1);
    candidateButton("world");
    const auto g = session.geometry(terminal);
    ASSERT_TRUE(g);
    // Near its top left corner, where no panel lies.
    const int x = g->x + 30, y = g->y + 30;
    session.clickAt(x, y);
    pointAway();
    std::vector<std::string> words;
    const bool fresh = waitFor([&] {
        words = candidates();
        return !words.empty() && std::find(words.begin(), words.end(), "world") == words.end();
    });
    std::string seen;
    for (const std::string& w : words)
        seen += " [" + w + "]";
    EXPECT_TRUE(fresh) << "the strip still completes \"wor\" after the click:" << seen
                       << " (clicked at " << x << "," << y << ")";
    EXPECT_EQ(session.focusedWindow(), terminal);
    expectNothingHeld();
}

TEST_F(PredictionE2E, UnderThaiRestingOnTheKeysOfSawaThenOnSawatdeeTypesSawatdee)
{
    session.click("FormKeyFull", "BtnChangeFont");  // EN/TH: Thai
    pointAway();
    restUntilKeys("FormKeyFull", "Btn33", 1);  // ส
    restUntilKeys("FormKeyFull", "Btn34", 1);  // ว
    restUntilKeys("FormKeyFull", "Btn18", 1);  // ั
    const std::string sawatdee = candidateButton("สวัสดี");
    restUntilKeys(kStrip, sawatdee, 3);  // ส, ด and ี, no space after a Thai word
    session.click("FormKeyFull", "BtnEnter");
    EXPECT_EQ(typedLine(), "สวัสดี\n");
    EXPECT_EQ(session.focusedWindow(), terminal) << "the strip took the focus";
    expectNothingHeld();
}

}  // namespace
}  // namespace dwell::test
