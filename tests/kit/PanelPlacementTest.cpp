// The placement as a program installs it: panels placed when they are shown and when they
// ask (a roll), left alone once dragged, the other program's panels learnt from the display
// server's notices in its pixels, and each panel's own notice told to it. The display server
// is a fake that holds notices; the tests run at the screen's pixel ratio and at twice it.

#include "PanelFixture.h"

#include "kit/ChromePanel.h"
#include "kit/PanelPlacement.h"
#include "kit/TextPanel.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace dwell::test {
namespace {

// The display server's side: the windows of the other program, and what this one told it.
class FakePanelWindows : public PanelWindows {
public:
    void publish(WindowId window, const PanelNotice& notice) override
    {
        published.emplace_back(window, notice);
    }
    std::vector<SuiteWindow> list() override
    {
        ++lists;
        return windows;
    }

    std::vector<SuiteWindow> windows;
    std::vector<std::pair<WindowId, PanelNotice>> published;
    int lists = 0;
};

// Logical pixels to the display server's.
PixelRect device(QRect r, qreal ratio)
{
    return {int(std::lround(r.x() * ratio)), int(std::lround(r.y() * ratio)),
            int(std::lround(r.width() * ratio)), int(std::lround(r.height() * ratio))};
}

class PanelPlacementTest : public PanelFixture<> {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        auto owned = std::make_unique<FakePanelWindows>();
        server = owned.get();
        placement = std::make_unique<PanelPlacement>(std::move(owned), "test");
        ratio = qApp->devicePixelRatio();
    }
    void TearDown() override
    {
        panels.clear();
        placement.reset();
    }

    // A panel of the kit at home, 200 x 100, with two buttons; not shown yet.
    ChromePanel* panel(QPoint home,
                       ChromePanel::PlacementRole role = ChromePanel::PlacementRole::Panel)
    {
        auto p =
            std::make_unique<ChromePanel>(context(), QStringLiteral("Panel"), QSize(200, 100),
                                          color::clSkyBlue, ChromePanel::WindowKind::ToolNoFocus);
        p->addButton("BtnA", {10, 10, 60, 30}, QStringLiteral("A"), color::clLime);
        p->addButton("BtnB", {120, 60, 60, 30}, QStringLiteral("B"), color::clLime);
        p->setPlacementRole(role);
        p->setHome(home);
        panels.push_back(std::move(p));
        return panels.back().get();
    }
    // A window of the other program at logical place frame with one control there.
    void foreignPanel(QRect frame, QRect control, uint32_t flags = 0)
    {
        SuiteWindow w;
        w.window = 0xF00 + server->windows.size();
        w.title = "Mouse";
        w.frame = device(frame, ratio);
        w.client = w.frame;
        const QRect relative = control.translated(-frame.topLeft());
        w.notice = {flags, {device(relative, ratio)}};
        server->windows.push_back(w);
    }
    static void drag(ChromePanel* p)
    {
        const QPoint from = p->mapToGlobal(QPoint(100, 50));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 50), from, Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(p, &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(110, 60), from + QPoint(10, 10), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(p, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(110, 60), from + QPoint(10, 10),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(p, &release);
    }

    FakePanelWindows* server = nullptr;
    std::unique_ptr<PanelPlacement> placement;
    std::vector<std::unique_ptr<ChromePanel>> panels;
    qreal ratio = 1;
};

TEST_F(PanelPlacementTest, APanelWhoseHomeCoversNothingIsShownThere)
{
    foreignPanel({400, 100, 100, 100}, {420, 120, 40, 40});
    ChromePanel* p = panel({100, 100});
    p->show();
    EXPECT_EQ(p->pos(), QPoint(100, 100));
    EXPECT_EQ(server->lists, 1) << "the other program's panels are read at each show";
}

TEST_F(PanelPlacementTest, TheOtherProgramsControlsInItsPixelsAreAvoided)
{
    // Its control lies under the top of the panel's home: just below it is nearer than left
    // of it (80) or right of it (160), and above there is no room.
    foreignPanel({200, 80, 200, 100}, {220, 90, 40, 40});
    ChromePanel* p = panel({100, 100});
    p->show();
    EXPECT_EQ(p->pos(), QPoint(100, 130)) << "below the control, the nearest free place";
}

TEST_F(PanelPlacementTest, ItsOwnWindowsOnTheServerAreNotCountedTwice)
{
    ChromePanel* p = panel({100, 100});
    p->winId();
    // The server lists the panel itself, where it is about to show.
    SuiteWindow self;
    self.window = WindowId(p->winId());
    self.frame = self.client = device({100, 100, 200, 100}, ratio);
    self.notice = {0, {device({0, 0, 200, 100}, ratio)}};
    server->windows.push_back(self);
    p->show();
    EXPECT_EQ(p->pos(), QPoint(100, 100));
}

TEST_F(PanelPlacementTest, ShownItTellsTheServerItsControlsAndWhatItIs)
{
    ChromePanel* launcher = panel({100, 100}, ChromePanel::PlacementRole::Launcher);
    auto* time = new TextPanel(launcher);
    time->setGeometry(80, 10, 20, 17);
    auto* field = new QLineEdit(launcher);
    field->setGeometry(10, 60, 80, 22);
    launcher->show();
    ASSERT_FALSE(server->published.empty());
    const auto& [window, notice] = server->published.back();
    EXPECT_EQ(window, WindowId(launcher->winId()));
    EXPECT_EQ(notice.flags, PanelNotice::KeepUncovered);
    const std::vector<PixelRect> expected{
        device({10, 10, 60, 30}, ratio), device({120, 60, 60, 30}, ratio),
        device({80, 10, 20, 17}, ratio), device({10, 60, 80, 22}, ratio)};
    EXPECT_EQ(notice.controls, expected) << "the buttons, the marked time box and the field";

    ChromePanel* keyboard = panel({400, 400}, ChromePanel::PlacementRole::Keyboard);
    keyboard->show();
    EXPECT_EQ(server->published.back().second.flags, PanelNotice::Keyboard);
}

TEST_F(PanelPlacementTest, TheLaunchersButtonsOfTheOtherProgramAreSparedFirst)
{
    // On a screen too full for a free place, the panel covers the other controls rather
    // than the launcher's buttons.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    foreignPanel(screen, {screen.center().x(), 0, 1, screen.height()}, PanelNotice::KeepUncovered);
    for (int y = 0; y < screen.height(); y += 50)
        foreignPanel({0, y, screen.width(), 1}, {0, y, screen.width(), 1});
    ChromePanel* p = panel({screen.center().x() - 100, 100});
    p->show();
    EXPECT_FALSE(p->frameGeometry().contains(QPoint(screen.center().x(), p->y() + 1)))
        << "it covers the launcher's line at " << p->x() << "," << p->y();
}

TEST_F(PanelPlacementTest, ADraggedPanelStaysWhereItWasPutUntilItsHomeIsSetAgain)
{
    ChromePanel* p = panel({100, 100});
    p->show();
    drag(p);
    EXPECT_TRUE(p->dragged());
    p->move(220, 300);  // where the user put it down
    foreignPanel({200, 280, 300, 200}, {230, 310, 20, 20});
    p->hide();
    p->show();
    EXPECT_EQ(p->pos(), QPoint(220, 300)) << "shown again, it stays where it was put";
    EXPECT_TRUE(p->placeAgain());
    EXPECT_EQ(p->pos(), QPoint(220, 300)) << "asked to place again (a roll), it stays";
    // A roll that puts the panel somewhere names a new home: the rule applies again.
    p->setHome({220, 300});
    EXPECT_FALSE(p->dragged());
    EXPECT_NE(p->pos(), QPoint(220, 300));
    EXPECT_FALSE(p->frameGeometry().intersects({230, 310, 20, 20}));
}

TEST_F(PanelPlacementTest, ARollThatCoversAControlGoesThroughTheRule)
{
    foreignPanel({0, 480, 300, 100}, {50, 500, 40, 40});
    ChromePanel* p = panel({400, 100});
    p->show();
    p->setHome({0, 450});  // the place a roll names, over the other panel's control
    EXPECT_FALSE(p->frameGeometry().intersects({50, 500, 40, 40}))
        << "at " << p->x() << "," << p->y();
    // It keeps its place in the stack, maybe beneath the other panel: its buttons (down to
    // 89 in it) end above the other panel's top (480).
    EXPECT_EQ(p->pos(), QPoint(0, 390));
}

TEST_F(PanelPlacementTest, ADialogGoesBesideTheOtherProgramsKeyboard)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect keyboard(0, screen.height() - 160, 700, 150);
    foreignPanel(keyboard, keyboard.adjusted(8, 8, -8, -8), PanelNotice::Keyboard);
    QDialog dialog;
    dialog.setWindowFlag(Qt::FramelessWindowHint);
    dialog.resize(300, 120);
    dialog.show();
    EXPECT_EQ(dialog.frameGeometry().bottom(), keyboard.top() - 1) << "just above it";
    EXPECT_NEAR(dialog.frameGeometry().center().x(), keyboard.center().x(), 1);
}

TEST_F(PanelPlacementTest, WithoutAPlacementAPanelSimplyGoesHome)
{
    placement.reset();
    ChromePanel* p = panel({100, 100});
    p->show();
    EXPECT_FALSE(p->placeAgain());
    p->setHome({30, 40});
    EXPECT_EQ(p->pos(), QPoint(30, 40));
}

}  // namespace
}  // namespace dwell::test
