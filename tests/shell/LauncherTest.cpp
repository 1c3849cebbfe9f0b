// The launcher and the credits panel, built for real with every other panel of tapdeck.

#include "kit/QtTestMain.h"

#include "delayclick/DwellPanel.h"
#include "kit/Bevel.h"
#include "kit/FadingLabel.h"
#include "kit/NotifyIcon.h"
#include "platform/RecordingPlatform.h"
#include "settings/Settings.h"
#include "shell/Kmain.h"
#include "shell/Panels.h"
#include "shell/about.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace dwell {
namespace {

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("setting.ini")).toStdString();
        panels = createPanels(platform, messages, path);
        main = panels->Main.get();
        main->show();
    }
    void TearDown() override { panels.reset(); }

    ShapeButton* button(const char* name) { return main->button(name); }
    std::vector<std::string> winExecs() const
    {
        std::vector<std::string> out;
        for (const std::string& call : platform.calls())
            if (call.rfind("WinExec(", 0) == 0)
                out.push_back(call);
        return out;
    }
    void tick(int n)
    {
        for (int i = 0; i < n; ++i)
            main->TimerClickTimer();
    }
    // Which of the seven other panels are showing, as their titles.
    std::string showing() const
    {
        std::string out;
        for (const ChromePanel* p :
             {panels->KFull.get(), panels->KNumPad.get(), panels->KType.get(),
              panels->Kfunction.get(), panels->WWW.get(), panels->OpenApp.get(),
              static_cast<ChromePanel*>(panels->About.get())})
            if (p->isVisible())
                out += (out.empty() ? "" : " ") + p->windowTitle().toStdString();
        return out;
    }

    QTemporaryDir dir;
    std::string path;
    RecordingPlatform platform;
    RecordingMessages messages;
    std::unique_ptr<Panels> panels;
    TFormKMain* main = nullptr;
};

TEST_F(LauncherTest, IsTheMainPanelAtItsPlaceWithItsSizeColourAndFlags)
{
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Main"));
    EXPECT_EQ(main->pos(), QPoint(371, 147));
    EXPECT_EQ(main->size(), QSize(182, 316));
    EXPECT_EQ(main->formColor(), color::clHighlight);
    EXPECT_EQ(main->windowKind(), DwellPanel::WindowKind::ToolNoFocus);
    EXPECT_TRUE(main->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(main->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(showing(), "");
    EXPECT_EQ(main->timerTop()->interval(), 100);
    EXPECT_TRUE(main->timerTop()->isActive());
    EXPECT_EQ(main->trayIcon()->toolTip(), QStringLiteral("Dwellpad"));
}

// What one launcher button does, by click and by delay click.
enum class Effect { Roll, Exit, Show, StartClickdeck };

struct ButtonCase {
    const char* name;
    const char* tag;
    QRect geometry;
    const char* caption;
    TColor resting;
    Effect effect;
    const char* shows;  // titles showing afterwards, for Effect::Show
    bool clickTurnsRed;
    bool delayTurnsRed;
};

void PrintTo(const ButtonCase& c, std::ostream* os)
{
    *os << c.name;
}

const ButtonCase kButtons[] = {
    // clang-format off
    {"BtnRoll", "roll", {16, 7, 153, 26}, "Dwellpad", color::clSkyBlue, Effect::Roll, "", false, true},
    {"BtnExit", "exit", {96, 288, 73, 17}, "Exit", color::clLime, Effect::Exit, "", false, false},
    {"BtnKFull", "kfull", {16, 40, 73, 57}, "Normal", color::clInfoBk, Effect::Show, "FormKeyFull", false, true},
    {"BtnKType", "ktype", {96, 40, 73, 57}, "Type Only", color::clInfoBk, Effect::Show, "FormKtype", false, true},
    {"BtnKFunction", "kfunction", {16, 104, 73, 57}, "Function", color::clInfoBk, Effect::Show, "FormKfunction", false, true},
    {"BtnKNumpad", "knumpad", {96, 104, 73, 57}, "Numpad", color::clInfoBk, Effect::Show, "FormKNumPad", false, true},
    {"BtnKopenWeb", "kopenweb", {96, 168, 73, 81}, "Open Web", color::clInfoBk, Effect::Show, "Open Website", false, true},
    {"BtnKOpenApp", "kopenapp", {16, 168, 73, 81}, "Open\nApplication\n", color::clInfoBk, Effect::Show, "FormOpenApp", true, true},
    {"BtnMouse", "mouse", {16, 256, 73, 57}, "Mouse", color::clInfoBk, Effect::StartClickdeck, "", true, true},
    {"BtnAbout", "about", {96, 264, 73, 17}, "About", color::clLime, Effect::Show, "About", false, false},
    // clang-format on
};

class LauncherButtonTest : public LauncherTest, public ::testing::WithParamInterface<ButtonCase> {
protected:
    // Checks the effect of one activation (the n-th of its kind).
    void expectEffect(int n)
    {
        const ButtonCase& c = GetParam();
        switch (c.effect) {
        case Effect::Roll:
            EXPECT_EQ(main->RolledUp(), n % 2 == 1);
            break;
        case Effect::Exit:
            EXPECT_EQ(exits->count(), n);
            break;
        case Effect::Show:
            EXPECT_EQ(showing(), n == 0 ? "" : c.shows);
            break;
        case Effect::StartClickdeck:
            EXPECT_EQ(winExecs().size(), size_t(n));
            break;
        }
    }
    void SetUp() override
    {
        LauncherTest::SetUp();
        exits = std::make_unique<QSignalSpy>(main, &TFormKMain::exitRequested);
    }
    std::unique_ptr<QSignalSpy> exits;
};

TEST_P(LauncherButtonTest, HasItsPlaceCaptionAndRestingColour)
{
    const ButtonCase& c = GetParam();
    ShapeButton* b = button(c.name);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->geometry(), c.geometry);
    EXPECT_EQ(b->caption(), QString::fromUtf8(c.caption));
    EXPECT_EQ(b->color(), c.resting);
    EXPECT_EQ(main->tagOf(b), c.tag);
    EXPECT_EQ(b->shape(),
              std::string(c.name) == "BtnRoll" ? ShapeButton::Rectangle : ShapeButton::RoundRect);
    EXPECT_EQ(b->shadeStyle(), ShapeButton::Highlight);
}

TEST_P(LauncherButtonTest, AClickActsAtOnce)
{
    const ButtonCase& c = GetParam();
    ShapeButton* b = button(c.name);
    emit b->entered();
    EXPECT_EQ(b->color(), color::clYellow);
    emit b->clicked();
    expectEffect(1);
    EXPECT_EQ(b->color(), c.clickTurnsRed ? color::clRed : color::clYellow);
    emit b->left();
    EXPECT_EQ(b->color(), c.resting);
}

TEST_P(LauncherButtonTest, RestingActsAfterTheDelayRollAgainEveryDelayTheRestOncePerRest)
{
    const ButtonCase& c = GetParam();
    ShapeButton* b = button(c.name);
    emit b->entered();
    tick(4);
    expectEffect(0);
    tick(1);
    expectEffect(1);
    EXPECT_EQ(b->color(), c.delayTurnsRed ? color::clRed : color::clYellow);
    tick(5);
    // Roll repeats like a key; a button that opens or starts something acts once per rest.
    const bool repeats = c.effect == Effect::Roll;
    expectEffect(repeats ? 2 : 1);
    emit b->left();
    EXPECT_EQ(b->color(), c.resting);
}

INSTANTIATE_TEST_SUITE_P(Launcher, LauncherButtonTest, ::testing::ValuesIn(kButtons),
                         [](const ::testing::TestParamInfo<ButtonCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(LauncherTest, TheRollToggleGoesTo181By39AndBackTo181By319)
{
    emit button("BtnRoll")->clicked();
    EXPECT_TRUE(main->RolledUp());
    EXPECT_EQ(main->size(), QSize(181, 39));
    emit button("BtnRoll")->clicked();
    EXPECT_FALSE(main->RolledUp());
    EXPECT_EQ(main->size(), QSize(181, 319));
    EXPECT_EQ(main->bevel()->size(), QSize(181, 319));
}

TEST_F(LauncherTest, ShowingTheLauncherClearsRolledUpButKeepsItsSize)
{
    emit button("BtnRoll")->clicked();
    main->hide();
    main->show();
    EXPECT_FALSE(main->RolledUp());
    EXPECT_EQ(main->size(), QSize(181, 39));
}

TEST_F(LauncherTest, TheFourKeyboardsAreMutuallyExclusive)
{
    const struct {
        const char* button;
        const char* shows;
    } steps[] = {
        // clang-format off
        {"BtnKFull", "FormKeyFull"},      {"BtnKType", "FormKtype"},
        {"BtnKNumpad", "FormKNumPad"},    {"BtnKFunction", "FormKfunction"},
        {"BtnKFull", "FormKeyFull"},
        // clang-format on
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.button);
        emit button(step.button)->clicked();
        EXPECT_EQ(showing(), step.shows);
    }
}

TEST_F(LauncherTest, TheOtherPanelsOpenWithoutClosingAKeyboard)
{
    emit button("BtnKType")->clicked();
    emit button("BtnKopenWeb")->clicked();
    emit button("BtnKOpenApp")->clicked();
    emit button("BtnAbout")->clicked();
    EXPECT_EQ(showing(), "FormKtype Open Website FormOpenApp About");
}

TEST_F(LauncherTest, AClickOnMouseDoesNotRestartItsCountdown)
{
    ShapeButton* mouse = button("BtnMouse");
    emit mouse->entered();
    tick(2);
    emit mouse->clicked();
    EXPECT_EQ(winExecs().size(), 1u);
    tick(3);
    EXPECT_EQ(winExecs().size(), 2u);
}

TEST_F(LauncherTest, MouseStartsClickdeckOncePerRest)
{
    std::ofstream(path) << "[Keyboard]\nDelay Click=1\n";
    main->hide();
    main->show();
    ShapeButton* mouse = button("BtnMouse");
    emit mouse->entered();
    tick(8);
    EXPECT_EQ(winExecs().size(), 1u);
    emit mouse->left();
    emit mouse->entered();
    tick(1);
    EXPECT_EQ(winExecs().size(), 2u) << "a new rest starts it again";
}

TEST_F(LauncherTest, ClickdeckStartsFromTheProgramsFolderWhenItIsThere)
{
    QTemporaryDir bin(QDir::tempPath() + QStringLiteral("/dwell \"bin\"-XXXXXX"));
    ASSERT_TRUE(bin.isValid());
    const QString folder = bin.path();
    EXPECT_EQ(TFormKMain::clickdeckCommandLine(folder), "clickdeck");

    QFile file(folder + QStringLiteral("/clickdeck"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(TFormKMain::clickdeckCommandLine(folder), "clickdeck");  // not executable

    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    std::string escaped;
    for (char ch : (folder + QStringLiteral("/clickdeck")).toStdString()) {
        if (ch == '"' || ch == '\\')
            escaped += '\\';
        escaped += ch;
    }
    EXPECT_EQ(TFormKMain::clickdeckCommandLine(folder), "\"" + escaped + "\"");
}

TEST_F(LauncherTest, StartingClickdeckRunsOneCommandShown)
{
    emit button("BtnMouse")->clicked();
    const std::string expected =
        "WinExec(" + TFormKMain::clickdeckCommandLine(QCoreApplication::applicationDirPath())
        + ",5)";
    EXPECT_EQ(winExecs(), std::vector<std::string>{expected});
}

TEST_F(LauncherTest, AClickdeckThatCannotStartSaysWhyInTheBox)
{
    platform.winExecResult = 2;
    platform.winExecReason = "No such file or directory";
    emit button("BtnMouse")->clicked();
    const std::string line =
        TFormKMain::clickdeckCommandLine(QCoreApplication::applicationDirPath());
    EXPECT_EQ(messages.shown, std::vector<std::string>{"Dwellpad: Cannot start " + line
                                                       + ": No such file or directory."});
}

TEST_F(LauncherTest, TimerTopKeepsTheLastShownPanelInFront)
{
    EXPECT_EQ(main->lastActivePanel(), main);
    emit button("BtnKNumpad")->clicked();
    EXPECT_EQ(main->lastActivePanel(), panels->KNumPad.get());
    main->TimerTopTimer();  // raises without activating: nothing to observe offscreen but no error
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(LauncherTest, TimerTopFallsBackToTheLauncherWhenTheLastShownPanelIsHidden)
{
    const struct {
        const char* name;
        const char* opener;
        std::function<void()> hide;
    } rows[] = {
        {"KeyboardClosed", "BtnKNumpad", [this] { panels->KNumPad->close(); }},
        {"CreditsClosedByTheirButton", "BtnAbout",
         [this] { emit panels->About->button("BtnAbout")->clicked(); }},
        {"WebOpenerHidden", "BtnKopenWeb", [this] { panels->WWW->hide(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        emit button(row.opener)->clicked();
        ASSERT_NE(main->lastActivePanel(), main);
        row.hide();
        EXPECT_EQ(main->lastActivePanel(), main);
        // The tray icon's double click brings the launcher forward too.
        main->TrayIconDoubleClick();
        EXPECT_TRUE(messages.shown.empty());
    }
}

TEST_F(LauncherTest, AnotherPanelHiddenLeavesTheLastShownOneInFront)
{
    emit button("BtnKopenWeb")->clicked();
    emit button("BtnKNumpad")->clicked();
    panels->WWW->hide();
    EXPECT_EQ(main->lastActivePanel(), panels->KNumPad.get());
}

TEST_F(LauncherTest, TimerTopSleepsWhileNothingChangesAndWakesForANewPanel)
{
    main->TimerTopTimer();  // raises the launcher; nothing more to raise for a second
    // The period set, not the time left: a coarse timer may report a few ms of slack.
    EXPECT_GT(main->timerTop()->interval(), 100);
    emit button("BtnKNumpad")->clicked();
    EXPECT_TRUE(main->timerTop()->isActive());
    EXPECT_EQ(main->timerTop()->interval(), 100);
}

TEST_F(LauncherTest, TheCreditsPanelIsAnOrdinaryWindowClosedByItsButton)
{
    TFormAbout* about = panels->About.get();
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(about->pos(), QPoint(260, 182));
    EXPECT_EQ(about->size(), QSize(170, 222));
    EXPECT_EQ(about->formColor(), color::clBackground);
    EXPECT_FALSE(about->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(about->windowFlags().testFlag(Qt::FramelessWindowHint));
    // No panel of the program has a taskbar entry of its own.
    EXPECT_FALSE(hasTaskbarEntry(about));
    EXPECT_EQ(about->windowKind(), ChromePanel::WindowKind::ToolOrdinary);

    // No delay click: the credits are a plain panel, whose show reads nothing from the
    // settings file and whose button has no hover behaviour.
    EXPECT_EQ(dynamic_cast<DwellPanel*>(static_cast<ChromePanel*>(about)), nullptr);

    ShapeButton* close = about->button("BtnAbout");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->caption(), QStringLiteral("close"));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        emit button("BtnAbout")->clicked();
        EXPECT_TRUE(about->isVisible());
        EXPECT_TRUE(about->fadingLabel()->isFading());
        emit close->clicked();
        EXPECT_FALSE(about->isVisible());
        EXPECT_FALSE(about->fadingLabel()->isFading());
    }
}

TEST_F(LauncherTest, NoPanelHasATaskbarEntryOfItsOwn)
{
    // The program shows itself in the notification area only.
    for (const QWidget* p :
         {static_cast<QWidget*>(main), static_cast<QWidget*>(panels->KFull.get()),
          static_cast<QWidget*>(panels->KNumPad.get()), static_cast<QWidget*>(panels->KType.get()),
          static_cast<QWidget*>(panels->Kfunction.get()), static_cast<QWidget*>(panels->WWW.get()),
          static_cast<QWidget*>(panels->OpenApp.get()),
          static_cast<QWidget*>(panels->About.get())}) {
        SCOPED_TRACE(p->windowTitle().toStdString());
        EXPECT_FALSE(hasTaskbarEntry(p));
    }
}

TEST_F(LauncherTest, PanelsAreCreatedWithTheirTitlesSizesAndPlaces)
{
    const struct {
        ChromePanel* panel;
        const char* title;
        QSize size;
        TColor color;
        ChromePanel::WindowKind kind;
    } rows[] = {
        // clang-format off
        {panels->KFull.get(), "FormKeyFull", {791, 208}, color::clSkyBlue, DwellPanel::WindowKind::ToolNoFocus},
        {panels->KNumPad.get(), "FormKNumPad", {142, 238}, color::clSkyBlue, DwellPanel::WindowKind::ToolNoFocus},
        {panels->KType.get(), "FormKtype", {715, 158}, color::clSkyBlue, DwellPanel::WindowKind::ToolNoFocus},
        {panels->Kfunction.get(), "FormKfunction", {796, 110}, color::clInfoBk, DwellPanel::WindowKind::ToolNoFocus},
        {panels->WWW.get(), "Open Website", {534, 134}, color::clInfoBk, DwellPanel::WindowKind::TakesFocus},
        {panels->OpenApp.get(), "FormOpenApp", {641, 249}, color::clActiveCaption, DwellPanel::WindowKind::TakesFocus},
        // clang-format on
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.title);
        EXPECT_EQ(row.panel->windowTitle(), QString::fromUtf8(row.title));
        EXPECT_EQ(row.panel->size(), row.size);
        EXPECT_EQ(row.panel->formColor(), row.color);
        EXPECT_EQ(row.panel->windowKind(), row.kind);
        EXPECT_FALSE(row.panel->isVisible());
    }
}

}  // namespace
}  // namespace dwell

namespace dwell {
namespace {

TEST(LauncherStart, AClickBeforeTheOtherPanelsExistCreatesThemAndIsNotLost)
{
    QTemporaryDir dir;
    RecordingPlatform platform;
    RecordingMessages messages;
    auto panels = createLauncher(platform, messages, dir.filePath("setting.ini").toStdString());
    Panels* p = panels.get();
    p->Main->setTargetsMaker([p] { createOtherPanels(*p); });
    ASSERT_EQ(p->KFull, nullptr);
    emit p->Main->button("BtnKFull")->entered();
    emit p->Main->button("BtnKFull")->clicked();
    ASSERT_NE(p->KFull, nullptr);
    EXPECT_TRUE(p->KFull->isVisible());
}

}  // namespace
}  // namespace dwell
