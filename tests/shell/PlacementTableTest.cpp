// Where the panels, boxes and dialogs go when users open them together: every panel of
// tapdeck, clickdeck's panel, a box and the file chooser, built for real and placed by the
// placement a program installs, on the screen this run was given (one run per screen size:
// 1024x768, 1280x1024, 1920x1080, 3840x2160).
//
// Every row is a sequence of what a user opens. After each step the window it showed is
// checked against the rule: at its home when there it covers no control of the windows
// already open; else wholly on the screen, at a place as good and as near as the best that a
// count of every position on the screen finds (on the screens from 1280x1024 up, one that
// covers nothing); a panel the user dragged stays where it was put.

#include "kit/ChromePanel.h"
#include "kit/QtTestMain.h"

#include "kit/PlacementOracle.h"

#include "clickdeck/Kmouse.h"
#include "delayclick/DwellBox.h"
#include "keyboards/KeyboardPanel.h"
#include "kit/PanelPlacement.h"
#include "kit/Placement.h"
#include "launchers/OpenApp.h"
#include "launchers/OpenAppChooser.h"
#include "platform/RecordingPlatform.h"
#include "settings/Settings.h"
#include "shell/Kmain.h"
#include "shell/Panels.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace dwell {
namespace {

// What a user opens, rolls or drags, one step of a row.
enum class Step {
    Full,                    // the launcher's Normal
    Typing,                  // Type Only
    Function,                // Function
    Numpad,                  // Numpad
    Clickdeck,               // the mouse panel
    Apps,                    // Open Application
    Setup,                   // the application launcher's first "..." of a slot
    Chooser,                 // the file chooser of the Other line
    SetupChooser,            // the file chooser of the setup's first "..."
    Box,                     // a question
    WebOpener,               // Open Web
    RollFull,                // the full keyboard's roll
    RollLauncher,            // the launcher's title
    DragTypingOverLauncher,  // the typing keyboard dragged over the launcher's buttons
    ShowTypingAgain,         // hidden and shown again by the launcher
};
constexpr const char* kStepNames[] = {
    "Full",
    "Typing",
    "Function",
    "Numpad",
    "Clickdeck",
    "Apps",
    "Setup",
    "Chooser",
    "SetupChooser",
    "Box",
    "WebOpener",
    "RollFull",
    "RollLauncher",
    "DragTypingOverLauncher",
    "ShowTypingAgain",
};
static_assert(std::size(kStepNames) == size_t(Step::ShowTypingAgain) + 1, "a name for each step");

const char* nameOf(Step step)
{
    return kStepNames[size_t(step)];
}

struct Row {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

// clang-format off
const Row kRows[] = {
    {"LauncherAndFull",             {Step::Full}},
    {"LauncherAndTyping",           {Step::Typing}},
    {"LauncherAndFunction",         {Step::Function}},
    {"LauncherAndNumpad",           {Step::Numpad}},
    {"TypingThenFull",              {Step::Typing, Step::Full}},
    {"ClickdeckThenTyping",         {Step::Clickdeck, Step::Typing}},
    {"ClickdeckThenFull",           {Step::Clickdeck, Step::Full}},
    {"TypingThenClickdeck",         {Step::Typing, Step::Clickdeck}},
    {"FullThenClickdeck",           {Step::Full, Step::Clickdeck}},
    {"Apps",                        {Step::Apps}},
    {"AppsThenTyping",              {Step::Apps, Step::Typing}},
    {"TypingThenApps",              {Step::Typing, Step::Apps}},
    {"ClickdeckAppsTyping",         {Step::Clickdeck, Step::Apps, Step::Typing}},
    {"TypingAppsSetup",             {Step::Typing, Step::Apps, Step::Setup}},
    {"AppsSetupTyping",             {Step::Apps, Step::Setup, Step::Typing}},
    {"TypingAppsChooser",           {Step::Typing, Step::Apps, Step::Chooser}},
    {"AppsChooserTyping",           {Step::Apps, Step::Chooser, Step::Typing}},
    {"TypingAppsSetupChooser",      {Step::Typing, Step::Apps, Step::Setup, Step::SetupChooser}},
    {"FunctionThenBox",             {Step::Function, Step::Box}},
    {"FullThenBox",                 {Step::Full, Step::Box}},
    {"FullThenWebOpener",           {Step::Full, Step::WebOpener}},
    {"FullRolledUpAndDown",         {Step::Full, Step::RollFull, Step::RollFull}},
    {"LauncherRolledUpFullDown",    {Step::RollLauncher, Step::Full, Step::RollLauncher}},
    {"DraggedTypingStaysPut",       {Step::Typing, Step::DragTypingOverLauncher,
                                     Step::ShowTypingAgain, Step::Clickdeck}},
};
// clang-format on

class PlacementTable : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("setting.ini")).toStdString();
        std::ofstream(path) << "[Keyboard]\nDelay Click=1\n";
        settings = std::make_unique<Settings>(path);
        placement = std::make_unique<PanelPlacement>(nullptr, "test");
        panels = createPanels(platform, messages, path);
        panels->Main->show();
        screen = QGuiApplication::primaryScreen()->geometry();
    }
    void TearDown() override
    {
        chooser.reset();
        box.reset();
        mouse.reset();
        panels.reset();
        placement.reset();
    }

    static void click(ShapeButton* button)
    {
        ASSERT_NE(button, nullptr);
        emit button->clicked();
    }
    auto* openApp() { return static_cast<TFormOpenApp*>(panels->OpenApp.get()); }
    auto* typing() { return static_cast<KeyboardPanel*>(panels->KType.get()); }

    // Runs one step; the window it showed or moved, with the home it had there, and the
    // windows that one must leave uncovered.
    struct Shown {
        QWidget* window = nullptr;
        QRect home;
        std::vector<const QWidget*> blocked = {};  // windows it makes wait: not counted
        bool dragged = false;
        bool beneath = false;  // placed again while it shows, under the windows above it
    };
    Shown run(Step step)
    {
        TFormKMain* main = panels->Main.get();
        const auto keyboard = [&](const char* button, QWidget* panel) {
            click(main->button(button));
            return Shown{.window = panel, .home = homeOf(panel)};
        };
        switch (step) {
        case Step::Full:
            return keyboard("BtnKFull", panels->KFull.get());
        case Step::Typing:
            return keyboard("BtnKType", panels->KType.get());
        case Step::Function:
            return keyboard("BtnKFunction", panels->Kfunction.get());
        case Step::Numpad:
            return keyboard("BtnKNumpad", panels->KNumPad.get());
        case Step::Apps:
            click(main->button("BtnKOpenApp"));
            return {.window = openApp(), .home = homeOf(openApp())};
        case Step::WebOpener:
            click(main->button("BtnKopenWeb"));
            return {.window = panels->WWW.get(), .home = homeOf(panels->WWW.get())};
        case Step::Clickdeck:
            mouseSettings = std::make_unique<Settings>(path);
            mouse = std::make_unique<TFormMouse>(PanelContext{platform, messages, *mouseSettings});
            mouse->show();
            return {.window = mouse.get(), .home = homeOf(mouse.get())};
        case Step::Setup: {
            click(openApp()->button("BtnCustom1Set"));
            QWidget* setup = openApp()->setup();
            return {setup, besideKeyboardOr(setup, openApp()->pos()), {openApp()}};
        }
        case Step::Chooser:
        case Step::SetupChooser: {
            QWidget* parent =
                step == Step::Chooser ? static_cast<QWidget*>(openApp()) : openApp()->setup();
            chooser = makeProgramChooser(parent);
            chooser->show();
            const QSize size = chooser->frameGeometry().size();
            const QRect over = parent->frameGeometry();
            const QPoint centred = over.center() - QPoint(size.width() / 2, size.height() / 2);
            std::vector<const QWidget*> blocked{parent};
            if (parent != openApp())
                blocked.push_back(openApp());
            return {chooser.get(), besideKeyboardOr(chooser.get(), centred), blocked};
        }
        case Step::Box:
            box = std::make_unique<DwellBox>(
                PanelContext{platform, messages, *settings}, MessageSink::Box::Question,
                QStringLiteral("Shut down"), QStringLiteral("ShutDown: Are you sure?"));
            box->setHome(DwellBox::firstPlace(box->size()));
            box->show();
            return {.window = box.get(), .home = homeOf(box.get())};
        case Step::RollFull: {
            auto* full = static_cast<KeyboardPanel*>(panels->KFull.get());
            click(full->button("BtnRoll"));
            return {full, homeOf(full), {}, false, true};
        }
        case Step::RollLauncher:
            click(main->button("BtnRoll"));
            return {main, homeOf(main), {}, false, true};
        case Step::DragTypingOverLauncher: {
            // A press on an empty spot of the title strip, a move with the button held, and
            // the panel put down over the launcher's buttons.
            KeyboardPanel* panel = typing();
            const QPoint from = panel->mapToGlobal(QPoint(3, 3));
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), from, Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(panel, &press);
            QMouseEvent move(QEvent::MouseMove, QPointF(23, 23), from + QPoint(20, 20),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(panel, &move);
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(23, 23), from + QPoint(20, 20),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(panel, &release);
            m_putDown = panels->Main->pos() + QPoint(0, 100);
            panel->move(m_putDown);
            return {panel, QRect(m_putDown, panel->size()), {}, true};
        }
        case Step::ShowTypingAgain:
            typing()->hide();
            click(main->button("BtnKType"));
            return {typing(), QRect(m_putDown, typing()->size()), {}, true};
        }
        return {};
    }

    static QRect homeOf(QWidget* window)
    {
        return {static_cast<ChromePanel*>(window)->home(), window->frameGeometry().size()};
    }
    // Beside the open keyboard when there is one, else at fallback.
    QRect besideKeyboardOr(QWidget* window, QPoint fallback) const
    {
        const QSize size = window->frameGeometry().size();
        for (QWidget* k : {panels->KFull.get(), panels->KType.get(), panels->Kfunction.get(),
                           panels->KNumPad.get()})
            if (k->isVisible())
                return placement::besideKeyboard(k->frameGeometry(), size, screen);
        return {fallback, size};
    }

    // What the rule is asked for shown: its home, this screen, the controls and frames of
    // every window open beside it, and its own controls when it lies beneath them.
    placement::Request requestFor(const Shown& shown) const
    {
        placement::Request request{shown.home, screen, othersBeside(shown), std::nullopt};
        if (shown.beneath) {
            QRect bounds;
            for (const QRect& r : controlRects(shown.window))
                bounds |= r;
            request.controlsBeneath = bounds;
        }
        return request;
    }
    std::vector<placement::Other> othersBeside(const Shown& shown) const
    {
        std::vector<placement::Other> out;
        for (const QWidget* w : QApplication::topLevelWidgets()) {
            if (w == shown.window || !w->isVisible() || w->windowType() == Qt::ToolTip
                || w->windowType() == Qt::Popup)
                continue;
            // The window's own candidate strip moves with it.
            if (const auto* docked = qobject_cast<const ChromePanel*>(w);
                docked && docked->dockedTo() == shown.window)
                continue;
            if (std::find(shown.blocked.begin(), shown.blocked.end(), w) != shown.blocked.end())
                continue;
            placement::Other other;
            other.frame = w->frameGeometry();
            for (const QRect& r : controlRects(w))
                other.controls.push_back(r.translated(w->geometry().topLeft()));
            other.keepUncovered = w == panels->Main.get();
            out.push_back(other);
        }
        return out;
    }

    QTemporaryDir dir;
    std::string path;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<Settings> mouseSettings;
    RecordingPlatform platform;
    RecordingMessages messages;
    std::unique_ptr<PanelPlacement> placement;
    std::unique_ptr<Panels> panels;
    std::unique_ptr<TFormMouse> mouse;
    std::unique_ptr<DwellBox> box;
    std::unique_ptr<QFileDialog> chooser;
    QRect screen;
    QPoint m_putDown;
};

std::string text(const QRect& r)
{
    std::ostringstream out;
    out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    return out.str();
}

// A few places worked out by hand. The typing keyboard's first place (38, 398) lies over the
// launcher's Mouse, whose bottom edge is at 147 + 256 + 57 = 460: it goes just below, and the
// full keyboard there too, in from the left edge (x -2) to lie wholly on the screen. Nothing
// is in the way of the application launcher's first place but the launcher: it goes below.
struct Expected {
    const char* row;
    const char* screen;
    const char* title;
    QPoint at;
};
// clang-format off
const Expected kExpected[] = {
    {"LauncherAndTyping", "1280x1024", "FormKtype",   {38, 460}},
    {"LauncherAndFull",   "1280x1024", "FormKeyFull", {0, 460}},
    {"LauncherAndFull",   "1024x768",  "FormKeyFull", {0, 460}},
    {"Apps",              "1280x1024", "FormOpenApp", {125, 460}},
    {"LauncherAndNumpad", "1024x768",  "FormKNumPad", {650, 228}},
};
// clang-format on

TEST_P(PlacementTable, EachWindowGoesHomeOrWhereItCoversNoControl)
{
    bool everyOneFree = true;
    const std::string screenName =
        std::to_string(screen.width()) + "x" + std::to_string(screen.height());
    for (const Step step : GetParam().steps) {
        SCOPED_TRACE(std::string("after ") + nameOf(step) + " on " + text(screen));
        Shown shown = run(step);
        ASSERT_NE(shown.window, nullptr);
        QRect frame = shown.window->frameGeometry();
        // A keyboard's candidate strip docks below it: the two are placed as one.
        // Where there is room for it below: at the screen's bottom edge it docks above.
        if (const auto* chrome = qobject_cast<const ChromePanel*>(shown.window);
            chrome && shown.home.bottom() + chrome->claimedBelow() <= screen.bottom()) {
            frame.adjust(0, 0, 0, chrome->claimedBelow());
            shown.home.adjust(0, 0, 0, chrome->claimedBelow());
        }
        if (shown.dragged) {
            EXPECT_EQ(frame.topLeft(), shown.home.topLeft()) << "a dragged panel stays put";
            continue;
        }
        const placement::Request request = requestFor(shown);
        const int atHome = placement::conflicts(request, shown.home);
        if (atHome == 0) {
            EXPECT_EQ(frame.topLeft(), shown.home.topLeft())
                << "home " << text(shown.home) << " covers nothing, yet it is at " << text(frame);
            continue;
        }
        const test::OracleAnswer best = test::bestOnScreen(request);
        std::vector<placement::Other> launcher;
        for (const placement::Other& other : request.others)
            if (other.keepUncovered)
                launcher.push_back(other);
        EXPECT_EQ(placement::coveredControls(launcher, frame), best.kept)
            << "at " << text(frame) << " it covers the launcher's buttons";
        EXPECT_EQ(placement::conflicts(request, frame), best.covered)
            << "at " << text(frame) << " (" << atHome << " at home)";
        EXPECT_EQ(test::distance2(frame.topLeft(), shown.home.topLeft()), best.distance2)
            << "a place as good lies nearer home " << text(shown.home) << " than " << text(frame);
        EXPECT_TRUE(screen.contains(frame)) << text(frame) << " leaves the screen";
        if (screen.width() >= 1280 && screen.height() >= 1024) {
            EXPECT_EQ(best.covered, 0) << "no free place for it on " << text(screen);
        }
        everyOneFree = everyOneFree && best.covered == 0;
    }
    for (const Expected& e : kExpected) {
        if (e.row != std::string(GetParam().name) || e.screen != screenName)
            continue;
        const QWidget* window = nullptr;
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == QString::fromUtf8(e.title))
                window = w;
        ASSERT_NE(window, nullptr) << e.title;
        EXPECT_EQ(window->pos(), e.at) << e.title << " worked out by hand";
    }
    // Where every window found a free place, the launcher's buttons show whatever came later
    // (unless the user dragged a panel over them): no window lies over them, not even with
    // a spot of its frame that holds no control.
    const std::vector<Step>& steps = GetParam().steps;
    if (everyOneFree
        && std::find(steps.begin(), steps.end(), Step::DragTypingOverLauncher) == steps.end()) {
        const TFormKMain* main = panels->Main.get();
        for (const QWidget* w : QApplication::topLevelWidgets()) {
            if (w == main || !w->isVisible() || w->windowType() == Qt::ToolTip)
                continue;
            for (const QRect& r : controlRects(main))
                EXPECT_FALSE(w->frameGeometry().intersects(r.translated(main->pos())))
                    << w->windowTitle().toStdString() << " covers the launcher at " << text(r);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(UsersOpen, PlacementTable, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dwell
