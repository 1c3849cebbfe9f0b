// The application launcher and its custom-application setup built for real (offscreen):
// what every button starts, the Other line, the file chooser and its quoting, the setup's
// writes, and the rule that a window the panel opens pauses its own delay clicks only.

#include "../kit/PanelFixture.h"

#include "launchers/OpenApp.h"
#include "launchers/OpenAppButtons.h"
#include "platform/RecordingPlatform.h"
#include "platform/linux/CommandLine.h"
#include "settings/Settings.h"

#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dwell {
namespace {

using Calls = std::vector<std::string>;

std::string winExec(const std::string& commandLine)
{
    return "WinExec(" + commandLine + ",5)";
}

// A chooser that answers as told and notes, for each opening, its parent and whether the
// panel's own sink and the program's sink counted a window as open meanwhile.
struct FakeChooser {
    struct Opening {
        QWidget* parent;
        bool panelPaused;
        bool programPaused;
    };
    std::optional<QString> answer;
    std::vector<Opening> openings;
    // Runs while the chooser is open (the test plays what Qt does meanwhile).
    std::function<void()> whileOpen;
};

class OpenAppTest : public test::PanelFixture<> {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        writeFile("[Keyboard]\nDelay Click=1\n");
        panel = std::make_unique<TFormOpenApp>(context());
        panel->setFileChooser([this](QWidget* parent) -> std::optional<QString> {
            chooser.openings.push_back(
                {parent, openedBy ? openedBy->boxOpen() : false, messages.boxOpen()});
            if (chooser.whileOpen)
                chooser.whileOpen();
            return chooser.answer;
        });
        openedBy = &panel->messages();
    }
    void TearDown() override { panel.reset(); }

    ShapeButton* button(const char* name, const ChromePanel* in = nullptr)
    {
        ShapeButton* b = (in ? in : panel.get())->button(name);
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    // Rests on the button until its delay click has acted once (Delay Click is 1).
    void rest(ShapeButton* b, DwellPanel* on = nullptr)
    {
        enter(b);
        (on ? on : panel.get())->TimerClickTimer();
    }
    std::string openprogram(const std::string& key)
    {
        return settings->readString(ini::OpenProgram, key, "<missing>");
    }
    void appendFile(const std::string& text) { std::ofstream(path, std::ios::app) << text; }

    std::unique_ptr<TFormOpenApp> panel;
    FakeChooser chooser;
    // The sink whose window counts as the chooser's opener: the panel's or the setup's.
    const MessageSink* openedBy = nullptr;
};

// --- Every button: the key it reads, the line it starts, its feedback ----------------------

struct ButtonRow {
    const char* name;
    const char* tag;
    const char* key;   // nullptr: acts without a key
    const char* what;  // the button, as the box of an unset key names it
};
void PrintTo(const ButtonRow& row, std::ostream* out)
{
    *out << row.name;
}

// clang-format off
const ButtonRow kStartingButtons[] = {
    {"BtnCal",      "calculator",  "calculator",  "Calculator"},
    {"BtnCommand",  "dos",         "dos",         "Terminal"},
    {"BtnWE",       "we",          "we",          "File manager"},
    {"BtnNotepad",  "notepad",     "notepad",     "Text editor"},
    {"BtnPaint",    "paint",       "paint",       "Paint program"},
    {"BtnWord",     "word",        "word",        "Word processor"},
    {"BtnExcel",    "excel",       "excel",       "Spreadsheet"},
    {"BtnIE",       "ie",          "ie",          "Web browser"},
    {"BtnSol",      "sol",         "solitaire",   "Solitaire"},
    {"BtnMine",     "minesweeper", "minesweeper", "Mines"},
    {"BtnHeart",    "heart",       "heart",       "Hearts"},
    {"BtnFreeCell", "freecell",    "freecell",    "FreeCell"},
    {"BtnCustom1",  "cus1",        "customapp1",  "Custom Application 1"},
    {"BtnCustom2",  "cus2",        "customapp2",  "Custom Application 2"},
    {"BtnCustom3",  "cus3",        "customapp3",  "Custom Application 3"},
    {"BtnCustom4",  "cus4",        "customapp4",  "Custom Application 4"},
};
// clang-format on

// Every key holds a different line, so that a button reading a neighbour's key is caught.
std::string lineFor(const std::string& key)
{
    return "prog-" + key + " --flag \"two words\" ';' $(x)";
}

class StartingButton : public OpenAppTest, public ::testing::WithParamInterface<ButtonRow> {
protected:
    void SetUp() override
    {
        OpenAppTest::SetUp();
        std::string ini = "[openprogram]\n";
        for (const ButtonRow& row : kStartingButtons)
            ini += std::string(row.key) + "=" + lineFor(row.key) + "\n";
        appendFile(ini);
        panel->show();
    }
};

TEST_P(StartingButton, AClickStartsTheLineOfItsKeyAndPaintsNothing)
{
    const ButtonRow& row = GetParam();
    ShapeButton* b = button(row.name);
    EXPECT_EQ(panel->tagOf(b), row.tag);
    enter(b);
    emit b->clicked();
    EXPECT_EQ(platform.calls(), Calls{winExec(lineFor(row.key))});
    EXPECT_EQ(b->color(), color::clYellow);
    leave(b);
    EXPECT_EQ(b->color(), color::clBtnFace);
}

TEST_P(StartingButton, ADelayClickTurnsItRedAndStartsTheLineOfItsKey)
{
    const ButtonRow& row = GetParam();
    ShapeButton* b = button(row.name);
    rest(b);
    EXPECT_EQ(platform.calls(), Calls{winExec(lineFor(row.key))});
    EXPECT_EQ(b->color(), color::clRed);
    // Resting on starts nothing more: one start per rest.
    for (int i = 0; i < 3; ++i)
        panel->TimerClickTimer();
    EXPECT_EQ(platform.calls(), Calls{winExec(lineFor(row.key))});
    leave(b);
    EXPECT_EQ(b->color(), color::clBtnFace);
}

// A button whose key is empty or missing starts nothing and says which key of which file
// gives it its program: once per click, once per rest.
TEST_P(StartingButton, AnEmptyOrMissingKeyStartsNothingAndNamesTheKeyInTheBox)
{
    const ButtonRow& row = GetParam();
    writeFile(std::string("[Keyboard]\nDelay Click=1\n[openprogram]\n") + row.key + "=  \n");
    ShapeButton* b = button(row.name);
    clickOn(b);
    rest(b);
    panel->TimerClickTimer();
    leave(b);
    writeFile("[Keyboard]\nDelay Click=1\n");
    clickOn(b);
    rest(b);
    leave(b);
    EXPECT_TRUE(platform.calls().empty());
    const std::string box = std::string("Dwellpad: No program is set for ") + row.what
                            + ": [openprogram] " + row.key + " in " + path + ".";
    EXPECT_EQ(messages.shown, (std::vector<std::string>(4, box)));
}

// A line that the system cannot start says so, with the system's reason: once per click,
// once per rest.
TEST_P(StartingButton, AProgramThatCannotStartSaysWhyInTheBox)
{
    const ButtonRow& row = GetParam();
    platform.winExecResult = 2;
    platform.winExecReason = "No such file or directory";
    ShapeButton* b = button(row.name);
    clickOn(b);
    rest(b);
    panel->TimerClickTimer();
    leave(b);
    EXPECT_EQ(platform.calls(), (Calls{winExec(lineFor(row.key)), winExec(lineFor(row.key))}));
    const std::string box =
        "Dwellpad: Cannot start " + lineFor(row.key) + ": No such file or directory.";
    EXPECT_EQ(messages.shown, (std::vector<std::string>(2, box)));
}

TEST_P(StartingButton, AKeyEditedBetweenTwoClicksIsReadAgain)
{
    const ButtonRow& row = GetParam();
    ShapeButton* b = button(row.name);
    clickOn(b);
    settings->writeString(ini::OpenProgram, row.key, "edited --now");
    clickOn(b);
    EXPECT_EQ(platform.calls(), (Calls{winExec(lineFor(row.key)), winExec("edited --now")}));
}

INSTANTIATE_TEST_SUITE_P(Buttons, StartingButton, ::testing::ValuesIn(kStartingButtons),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpenAppTest, RestingOnCustomSlotThreeTurnsItsButtonRedAndNoOther)
{
    appendFile("[openprogram]\ncustomapp3=three\n");
    panel->show();
    rest(button("BtnCustom3"));
    for (const char* name : {"BtnCustom1", "BtnCustom2", "BtnCustom4", "BtnCustom3Set"})
        EXPECT_EQ(button(name)->color(), color::clBtnFace) << name;
    EXPECT_EQ(button("BtnCustom3")->color(), color::clRed);
}

TEST_F(OpenAppTest, CloseHidesByClickAndByDelayWithoutTurningRed)
{
    panel->show();
    ShapeButton* close = button("BtnClose");
    EXPECT_EQ(panel->tagOf(close), "close");
    clickOn(close);
    EXPECT_TRUE(panel->isHidden());
    panel->show();
    rest(close);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(close->color(), color::clYellow);
    EXPECT_TRUE(platform.calls().empty());
}

// --- The custom captions ---------------------------------------------------------------------

TEST_F(OpenAppTest, CustomCaptionsAreReadAtEachShowWithNoneForAMissingKey)
{
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(button(openapp::kCustomSlots[i - 1].name)->caption(), "none")
            << "before the show";
    appendFile("[openprogram]\ncustomname1=Terminal\ncustomname3=เครื่องคิดเลข\n");
    panel->show();
    EXPECT_EQ(button("BtnCustom1")->caption(), "Terminal");
    EXPECT_EQ(button("BtnCustom2")->caption(), "none");
    EXPECT_EQ(button("BtnCustom3")->caption(), QString::fromUtf8("เครื่องคิดเลข"));
    EXPECT_EQ(button("BtnCustom4")->caption(), "none");

    settings->writeString(ini::OpenProgram, "customname2", "Edited");
    EXPECT_EQ(button("BtnCustom2")->caption(), "none") << "not before the panel is shown again";
    panel->hide();
    panel->show();
    EXPECT_EQ(button("BtnCustom2")->caption(), "Edited");
}

// --- The Other line --------------------------------------------------------------------------

TEST_F(OpenAppTest, OpenStartsTheLineAsTypedAndClearEmptiesIt)
{
    panel->show();
    const std::string line = "rec a;b $(c) \"d e\"";
    panel->edit()->setText(QString::fromStdString(line));
    clickOn(button("BtnOtherOpen"));
    rest(button("BtnOtherOpen"));
    EXPECT_EQ(platform.calls(), (Calls{winExec(line), winExec(line)}));
    EXPECT_EQ(button("BtnOtherOpen")->color(), color::clYellow) << "no red on this button";
    leave(button("BtnOtherOpen"));

    clickOn(button("BtnOtherClear"));
    EXPECT_EQ(panel->edit()->text(), "");
    panel->edit()->setText("again");
    rest(button("BtnOtherClear"));
    EXPECT_EQ(panel->edit()->text(), "");
    EXPECT_EQ(button("BtnOtherClear")->color(), color::clYellow);
    leave(button("BtnOtherClear"));
}

TEST_F(OpenAppTest, AnOtherLineThatCannotStartSaysWhyInTheBox)
{
    panel->show();
    platform.winExecResult = 2;
    platform.winExecReason = "Permission denied";
    panel->edit()->setText("./not-a-program --x");
    rest(button("BtnOtherOpen"));
    panel->TimerClickTimer();
    EXPECT_EQ(messages.shown,
              std::vector<std::string>{"Dwellpad: Cannot start ./not-a-program --x: Permission "
                                       "denied."});
    leave(button("BtnOtherOpen"));
}

TEST_F(OpenAppTest, AnEmptyOtherLineStartsNothing)
{
    panel->show();
    for (const char* text : {"", "   "}) {
        SCOPED_TRACE(std::string("line \"") + text + "\"");
        panel->edit()->setText(text);
        clickOn(button("BtnOtherOpen"));
        rest(button("BtnOtherOpen"));
        leave(button("BtnOtherOpen"));
    }
    EXPECT_TRUE(platform.calls().empty());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(OpenAppTest, TheLineStaysAcrossHideAndShowAndIsNeverSaved)
{
    panel->show();
    panel->edit()->setText("kept");
    panel->hide();
    panel->show();
    EXPECT_EQ(panel->edit()->text(), "kept");
    EXPECT_EQ(readFile(), "[Keyboard]\nDelay Click=1\n");
}

TEST_F(OpenAppTest, AChosenPathReplacesTheLineQuotedAsOneWord)
{
    panel->show();
    panel->edit()->setText("old");
    chooser.answer = QStringLiteral("/opt/My Apps/run it");
    clickOn(button("BtnOtherSet"));
    ASSERT_EQ(chooser.openings.size(), 1u);
    EXPECT_EQ(chooser.openings[0].parent, panel.get());
    EXPECT_EQ(panel->edit()->text(), "'/opt/My Apps/run it'");
    clickOn(button("BtnOtherOpen"));
    EXPECT_EQ(platform.calls(), Calls{winExec("'/opt/My Apps/run it'")});
}

TEST_F(OpenAppTest, CancelInTheChooserLeavesTheLineAsItWas)
{
    panel->show();
    panel->edit()->setText("old");
    chooser.answer.reset();
    clickOn(button("BtnOtherSet"));
    rest(button("BtnOtherSet"));
    EXPECT_EQ(chooser.openings.size(), 2u);
    EXPECT_EQ(panel->edit()->text(), "old");
    EXPECT_TRUE(platform.calls().empty());
}

// The chooser must not block the on-screen keyboards: it pauses this panel's delay clicks,
// never the program's, which every keyboard waits on.
TEST_F(OpenAppTest, TheChooserPausesThisPanelsDelayClicksOnly)
{
    panel->show();
    chooser.whileOpen = [&] {
        // A tick of the panel meanwhile, with the pointer on a program button, starts nothing.
        appendFile("[openprogram]\ncalculator=calc\n");
        enter(button("BtnCal"));
        panel->TimerClickTimer();
        leave(button("BtnCal"));
    };
    rest(button("BtnOtherSet"));
    ASSERT_EQ(chooser.openings.size(), 1u);
    EXPECT_TRUE(chooser.openings[0].panelPaused);
    EXPECT_FALSE(chooser.openings[0].programPaused) << "the keyboards would stop acting";
    EXPECT_TRUE(platform.calls().empty());
    EXPECT_FALSE(panel->messages().boxOpen()) << "closed again with the chooser";
}

// What Qt does around a window-modal window: the control under the pointer gets a leave
// when the chooser opens and an enter when it closes, with the pointer still there. Only a
// leave after the chooser has closed is the user's.
TEST_F(OpenAppTest, AfterCancelAPointerStillRestingOnTheDotsDoesNotOpenTheChooserAgain)
{
    panel->show();
    ShapeButton* dots = button("BtnOtherSet");
    // The pointer stays on the dots all along.
    QCursor::setPos(dots->mapToGlobal(dots->rect().center()));
    chooser.whileOpen = [&] { leave(dots); };
    rest(dots);
    ASSERT_EQ(chooser.openings.size(), 1u);
    enter(dots);
    for (int tick = 0; tick < 3; ++tick)
        panel->TimerClickTimer();
    EXPECT_EQ(chooser.openings.size(), 1u) << "opened again without the pointer leaving";

    leave(dots);
    rest(dots);
    EXPECT_EQ(chooser.openings.size(), 2u) << "a pointer that left and came back opens it";
}

// --- The quoting of a chosen path ------------------------------------------------------------

struct QuoteRow {
    const char* name;
    const char* path;
    const char* word;
};
void PrintTo(const QuoteRow& row, std::ostream* out)
{
    *out << row.name;
}

// clang-format off
const QuoteRow kQuoteRows[] = {
    {"PlainPathStaysAsItIs",       "/usr/bin/xterm",         "/usr/bin/xterm"},
    {"BlankIsQuoted",              "/opt/My App/run",        "'/opt/My App/run'"},
    {"TabIsQuoted",                "/tmp/a\tb",              "'/tmp/a\tb'"},
    {"SingleQuoteIsQuotedApart",   "/tmp/it's",              "'/tmp/it'\\''s'"},
    {"DoubleQuoteIsQuoted",        "/tmp/say \"hi\"",        "'/tmp/say \"hi\"'"},
    {"BackslashIsQuoted",          "/tmp/a\\b",              "'/tmp/a\\b'"},
    {"ThaiNeedsNoQuotes",          "/home/ผู้ใช้/โปรแกรม",      "/home/ผู้ใช้/โปรแกรม"},
    {"ShellSignsNeedNoQuotes",     "/tmp/$x;y*(z)",          "/tmp/$x;y*(z)"},
    {"OnlyQuotes",                 "''",                     "''\\'''\\'''"},
};
// clang-format on

class Quoting : public ::testing::TestWithParam<QuoteRow> {};

TEST_P(Quoting, AChosenPathBecomesOneWordOfTheCommandLine)
{
    const QuoteRow& row = GetParam();
    const QString word = commandWord(QString::fromUtf8(row.path));
    EXPECT_EQ(word.toStdString(), row.word);
    // The word splitting that starts programs gives the path back whole.
    EXPECT_EQ(splitCommandLine(word.toStdString()), std::vector<std::string>{row.path});
}

INSTANTIATE_TEST_SUITE_P(Paths, Quoting, ::testing::ValuesIn(kQuoteRows),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The custom-application setup ------------------------------------------------------------

class SetupTest : public OpenAppTest {
protected:
    void openByDots(int slot = 1)
    {
        panel->show();
        clickOn(button(openapp::kCustomSlots[slot - 1].setName));
        ASSERT_TRUE(setup()->isVisible());
        openedBy = &setup()->messages();
    }
    CustomAppSetup* setup() { return panel->setup(); }
    void fill(int slot, const char* name, const char* file)
    {
        setup()->nameEdit(slot)->setText(QString::fromUtf8(name));
        setup()->fileEdit(slot)->setText(QString::fromUtf8(file));
    }
};

TEST_F(SetupTest, EveryDotsButtonOpensTheOneSetupByClickAndByDelay)
{
    for (const openapp::CustomSlot& slot : openapp::kCustomSlots) {
        for (bool byDelay : {false, true}) {
            SCOPED_TRACE(std::string(slot.setName) + (byDelay ? " delay" : " click"));
            panel->show();
            ShapeButton* dots = button(slot.setName);
            EXPECT_EQ(panel->tagOf(dots), "cus1set");
            if (byDelay)
                rest(dots);
            else
                clickOn(dots);
            EXPECT_TRUE(setup()->isVisible());
            EXPECT_EQ(dots->color(), byDelay ? color::clYellow : color::clBtnFace);
            EXPECT_TRUE(panel->messages().boxOpen());
            EXPECT_FALSE(messages.boxOpen()) << "the keyboards go on acting";
            clickOn(button("BtnCancel", setup()));
            EXPECT_FALSE(setup()->isVisible());
            EXPECT_FALSE(panel->messages().boxOpen());
            leave(dots);
        }
    }
}

TEST_F(SetupTest, ItIsADialogModalToThePanelOnlyWithItsTitleAndThaiButtons)
{
    EXPECT_EQ(setup()->windowTitle(), "Custom Application : Setup");
    EXPECT_EQ(setup()->size(), QSize(617, 262));
    EXPECT_EQ(setup()->windowModality(), Qt::WindowModal);
    EXPECT_EQ(setup()->parentWidget(), panel.get());
    EXPECT_FALSE(setup()->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(setup()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(button("BtnOK", setup())->caption(), QString::fromUtf8("ตกลง"));
    EXPECT_EQ(button("BtnCancel", setup())->caption(), QString::fromUtf8("ยกเลิก"));
    for (int slot = 1; slot <= 4; ++slot) {
        auto* box = setup()->findChild<QGroupBox*>("GroupBox" + QString::number(slot));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->title(), QStringLiteral("Custom Application : %1").arg(slot));
    }
}

TEST_F(SetupTest, ItShowsWhatTheFileHolds)
{
    appendFile("[openprogram]\ncustomname2=Mail\ncustomapp2=thunderbird\ncustomname3=none\n");
    openByDots();
    EXPECT_EQ(setup()->nameEdit(2)->text(), "Mail");
    EXPECT_EQ(setup()->fileEdit(2)->text(), "thunderbird");
    EXPECT_EQ(setup()->nameEdit(3)->text(), "") << "an unused slot shows no \"none\"";
    EXPECT_EQ(setup()->fileEdit(1)->text(), "");
}

TEST_F(SetupTest, OkWritesTheEightKeysInOrderAndRefreshesTheCaptions)
{
    openByDots();
    fill(1, "Terminal", "xterm -title \"My term\"");
    fill(2, "", "/usr/bin/gnome-calculator --mode=basic");
    fill(3, "", "");
    fill(4, "ไทย", "'/opt/My Apps/run'");
    clickOn(button("BtnOK", setup()));
    EXPECT_FALSE(setup()->isVisible());
    EXPECT_EQ(readFile(), "[Keyboard]\nDelay Click=1\n"
                          "[openprogram]\n"
                          "customname1=Terminal\n"
                          "customapp1=xterm -title \"My term\"\n"
                          "customname2=gnome-calculator\n"
                          "customapp2=/usr/bin/gnome-calculator --mode=basic\n"
                          "customname3=none\n"
                          "customapp3=\n"
                          "customname4=ไทย\n"
                          // quoted once more: the file's reader takes one pair of
                          // quotes around a whole value away
                          "customapp4=\"'/opt/My Apps/run'\"\n");
    EXPECT_EQ(button("BtnCustom1")->caption(), "Terminal");
    EXPECT_EQ(button("BtnCustom2")->caption(), "gnome-calculator");
    EXPECT_EQ(button("BtnCustom3")->caption(), "none");
    EXPECT_EQ(button("BtnCustom4")->caption(), QString::fromUtf8("ไทย"));
    clickOn(button("BtnCustom4"));
    EXPECT_EQ(platform.calls(), Calls{winExec("'/opt/My Apps/run'")});
}

// The file's reader drops one pair of quotes around a whole value: what the setup writes
// must still read back as it was typed.
TEST_F(SetupTest, EveryCommandLineReadsBackAsItWasTyped)
{
    const char* const lines[] = {
        "'/opt/My Apps/run'", "\"/opt/x\" --a \"b c\"", "'it'", "plain", "\"", "''", "'a\"",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        openByDots();
        fill(1, line, line);
        clickOn(button("BtnOK", setup()));
        EXPECT_EQ(openprogram("customapp1"), line);
        EXPECT_EQ(openprogram("customname1"), line);
    }
}

TEST_F(SetupTest, RestingOnOkWritesAsAClickDoes)
{
    openByDots();
    fill(1, "Files", "pcmanfm");
    rest(button("BtnOK", setup()), setup());
    EXPECT_FALSE(setup()->isVisible());
    EXPECT_EQ(openprogram("customname1"), "Files");
    EXPECT_EQ(openprogram("customapp1"), "pcmanfm");
    EXPECT_EQ(button("BtnCustom1")->caption(), "Files");
}

TEST_F(SetupTest, CancelByClickOrDelayWritesNothing)
{
    for (bool byDelay : {false, true}) {
        SCOPED_TRACE(byDelay ? "delay" : "click");
        openByDots();
        fill(1, "Name", "cmd");
        ShapeButton* cancel = button("BtnCancel", setup());
        if (byDelay)
            rest(cancel, setup());
        else
            clickOn(cancel);
        leave(cancel);
        EXPECT_FALSE(setup()->isVisible());
        EXPECT_EQ(readFile(), "[Keyboard]\nDelay Click=1\n");
        EXPECT_EQ(button("BtnCustom1")->caption(), "none");
    }
}

TEST_F(SetupTest, ARefusedWriteShowsOneErrorBoxWritesNothingAndKeepsTheSetupOpen)
{
    TFormOpenApp stuck(unwritableContext());
    stuck.show();
    clickOn(stuck.button("BtnCustom1Set"));
    stuck.setup()->fileEdit(1)->setText("cmd");
    clickOn(stuck.setup()->button("BtnOK"));
    ASSERT_EQ(messages.shown.size(), 1u) << "the save stops at the first refused write";
    EXPECT_EQ(messages.shown[0], "Dwellpad: Unable to write to " + unwritable->path() + ".");
    EXPECT_TRUE(stuck.setup()->isVisible());
    EXPECT_EQ(stuck.setup()->fileEdit(1)->text(), "cmd");
    EXPECT_EQ(stuck.button("BtnCustom1")->caption(), "none");
    clickOn(stuck.setup()->button("BtnCancel"));
}

TEST_F(SetupTest, RestingOnOkAfterARefusedWriteShowsNoSecondBox)
{
    TFormOpenApp stuck(unwritableContext());
    stuck.show();
    clickOn(stuck.button("BtnCustom1Set"));
    ShapeButton* ok = stuck.setup()->button("BtnOK");
    enter(ok);
    // The file cannot be read either: the delay is the default 5; three delays pass.
    for (int tick = 0; tick < 15; ++tick)
        stuck.setup()->TimerClickTimer();
    EXPECT_EQ(messages.shown.size(), 1u);
    leave(ok);
    clickOn(stuck.setup()->button("BtnCancel"));
}

TEST_F(SetupTest, ItsDotsPickAFileForTheirOwnSlotQuotedAsOneWord)
{
    openByDots();
    fill(3, "Mine", "old");
    chooser.answer = QStringLiteral("/home/me/my games/mines");
    clickOn(button("BtnFile3", setup()));
    ASSERT_EQ(chooser.openings.size(), 1u);
    EXPECT_EQ(chooser.openings[0].parent, setup());
    EXPECT_TRUE(chooser.openings[0].panelPaused) << "the setup's own delay clicks wait";
    EXPECT_FALSE(chooser.openings[0].programPaused) << "the keyboards would stop acting";
    EXPECT_EQ(setup()->fileEdit(3)->text(), "'/home/me/my games/mines'");
    chooser.answer.reset();
    rest(button("BtnFile3", setup()), setup());
    EXPECT_EQ(chooser.openings.size(), 2u);
    EXPECT_EQ(setup()->fileEdit(3)->text(), "'/home/me/my games/mines'") << "Cancel keeps it";
    EXPECT_EQ(setup()->fileEdit(1)->text(), "");
}

TEST_F(SetupTest, WhileItIsOpenThePanelsDelayClicksWait)
{
    appendFile("[openprogram]\ncalculator=calc\n");
    openByDots();
    rest(button("BtnCal"));
    leave(button("BtnCal"));
    EXPECT_TRUE(platform.calls().empty());
    clickOn(button("BtnCancel", setup()));
    rest(button("BtnCal"));
    EXPECT_EQ(platform.calls(), Calls{winExec("calc")});
}

TEST_F(SetupTest, ASlotIsCaptionedByItsNameElseByItsProgram)
{
    struct Row {
        const char* name;
        const char* command;
        const char* caption;
    };
    const Row rows[] = {
        {"Mail", "thunderbird", "Mail"},    {"", "xterm -e top", "xterm"},
        {"  ", "/usr/games/sol", "sol"},    {"", "'/opt/My Apps/run' --x", "run"},
        {"", "\"/opt/open quote", "open"},  {"", "", "none"},
        {"Only a name", "", "Only a name"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " / " + row.command);
        EXPECT_EQ(CustomAppSetup::captionFor(row.name, row.command), row.caption);
    }
}

// --- The panel itself ------------------------------------------------------------------------

TEST_F(OpenAppTest, ThePanelTakesTheFocusAndHasEveryControlAtItsPlace)
{
    EXPECT_EQ(panel->windowKind(), DwellPanel::WindowKind::TakesFocus);
    EXPECT_FALSE(panel->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(panel->windowTitle(), "FormOpenApp");
    EXPECT_EQ(panel->geometry(), QRect(125, 206, 641, 249));
    EXPECT_EQ(panel->modeBox(), nullptr) << "the delay click is always on";
    EXPECT_EQ(panel->timePanel(), nullptr);

    auto* head = panel->findChild<QLabel*>("LabelHead");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->text(), "Open Application ");
    EXPECT_EQ(head->pos(), QPoint(280, 9));

    const auto rect = [](openapp::Place p) { return QRect(p.x, p.y, p.width, p.height); };
    for (const openapp::GroupBox& box : openapp::kGroupBoxes) {
        auto* frame = panel->findChild<QGroupBox*>(box.name);
        ASSERT_NE(frame, nullptr) << box.name;
        EXPECT_EQ(frame->geometry(), rect(box.place)) << box.name;
        EXPECT_EQ(frame->title(), box.caption);
    }
    struct Place {
        const char* name;
        QRect geometry;
        ShapeButton::Shape shape;
        const char* caption;
    };
    const auto RR = ShapeButton::RoundRect, RE = ShapeButton::Rectangle;
    const Place places[] = {
        {"BtnCal", {16, 56, 41, 41}, RR, ""},
        {"BtnPaint", {208, 56, 41, 41}, RR, ""},
        {"BtnWord", {280, 56, 41, 41}, RR, ""},
        {"BtnIE", {376, 56, 41, 41}, RR, ""},
        {"BtnSol", {440, 56, 41, 41}, RR, ""},
        {"BtnFreeCell", {584, 56, 41, 41}, RR, ""},
        {"BtnCustom1", {16, 136, 257, 22}, RR, "none"},
        {"BtnCustom4", {16, 208, 257, 22}, RR, "none"},
        {"BtnCustom1Set", {280, 136, 25, 22}, RE, "..."},
        {"BtnCustom4Set", {280, 208, 25, 22}, RE, "..."},
        {"BtnOtherSet", {608, 136, 17, 22}, RE, "..."},
        {"BtnOtherOpen", {384, 160, 113, 22}, RE, "Open This Application"},
        {"BtnOtherClear", {504, 160, 33, 22}, RE, "Clear"},
        {"BtnClose", {376, 208, 209, 25}, RR, "Close This Form"},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        ShapeButton* b = button(p.name);
        EXPECT_EQ(b->geometry(), p.geometry);
        EXPECT_EQ(b->shape(), p.shape);
        EXPECT_EQ(b->caption(), p.caption);
        EXPECT_EQ(b->color(), color::clBtnFace);
        EXPECT_EQ(b->shadeStyle(), ShapeButton::Highlight);
    }
    for (const openapp::ProgramButton& pb : openapp::kProgramButtons)
        EXPECT_FALSE(button(pb.name)->glyph().isNull()) << pb.name << " has a picture";
    EXPECT_EQ(panel->edit()->geometry(), QRect(328, 136, 273, 22));
    EXPECT_EQ(panel->edit()->text(), "");
}

// The desktop's sans-serif is wider than the face the layout was drawn for: every caption,
// a long custom name included, must still show whole inside its button.
TEST_F(OpenAppTest, EveryCaptionShowsWholeInsideItsButton)
{
    appendFile("[openprogram]\ncustomname2=A rather long name for a program of my own here\n");
    panel->show();
    for (ShapeButton* b : panel->findChildren<ShapeButton*>()) {
        if (b->caption().isEmpty())
            continue;
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->caption()), b->width() - 6);
        EXPECT_GE(b->font().pixelSize(), 8);
    }
}

TEST_F(OpenAppTest, EveryOtherTagIsThePanelsOwn)
{
    const std::pair<const char*, const char*> tags[] = {
        {"BtnOtherClear", "otherclear"}, {"BtnOtherSet", "otherset"},
        {"BtnOtherOpen", "otheropen"},   {"BtnCustom2Set", "cus1set"},
        {"BtnCustom3Set", "cus1set"},    {"BtnClose", "close"},
    };
    for (const auto& [name, tag] : tags)
        EXPECT_EQ(panel->tagOf(button(name)), tag) << name;
}

}  // namespace
}  // namespace dwell
