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
        // The launcher, on top, covers part of the strip: roll it up.
        session.click("Main", "BtnRoll");
        pointAway();
    }

    void pointAway() { session.movePointer(1100, 60); }

    // Rests on a control until the terminal has received presses more keys, then leaves
    // before the next delay could type one more.
    void restUntilKeys(const std::string& window, const std::string& control, int presses)
    {
        const int before = session.keyPressesSeen(terminal);
        session.pointAt(window, control);
        XSession::waitUntil(std::to_string(presses) + " key(s) from resting on " + control,
                            [&] { return session.keyPressesSeen(terminal) >= before + presses; });
        pointAway();
        EXPECT_EQ(session.focusedWindow(), terminal) << "the focus left the terminal at " << control;
    }

    // The words of the strip's push buttons, in order, as a screen reader reads them.
    std::vector<std::string> candidates()
    {
        const std::string read = atspi->read("");
        std::vector<std::string> words;
        std::istringstream lines(read);
        bool inStrip = false;
        for (std::string line; std::getline(lines, line);) {
            const bool window = line.rfind("push button|", 0) != 0 && line.find('|') != std::string::npos
                                && line.find(kStrip) != std::string::npos;
            if (window) {
                inStrip = true;
                continue;
            }
            if (inStrip && line.rfind("push button|", 0) == 0) {
                const std::string name = line.substr(std::string("push button|").size());
                if (!name.empty() && name != "Forget learned words")
                    words.push_back(name);
            } else if (inStrip && line.find(kStrip) == std::string::npos
                       && line.rfind("window|", 0) == 0) {
                inStrip = false;
            }
        }
        return words;
    }

    // Waits until the strip offers word; returns the name of its button.
    std::string candidateButton(const std::string& word)
    {
        std::vector<std::string> words;
        const bool offered = XSession::waitFor([&] {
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
        XSession::waitUntil("a line ending in " + typed,
                            [&] { return XSession::readFile(typed).ends_with('\n'); });
        return XSession::readFile(typed);
    }

    void expectNothingHeld()
    {
        EXPECT_TRUE(XSession::waitFor([&] { return session.keysDown().empty(); }))
            << "a key is still held";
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
