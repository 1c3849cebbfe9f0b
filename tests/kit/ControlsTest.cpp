// The controls of the kit: what the panels rely on at run time.

#include "QtTestMain.h"

#include "kit/Accessibility.h"
#include "kit/Bevel.h"
#include "kit/CheckRadioBox.h"
#include "kit/FadingLabel.h"
#include "kit/ImageForm.h"
#include "kit/NotifyIcon.h"
#include "kit/QtColors.h"
#include "kit/ShapeButton.h"
#include "kit/TextPanel.h"
#include "platform/RecordingPlatform.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dwell {
namespace {

// Sends a left-button event at pos; returns whether the widget accepted it.
bool sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF local(pos);
    const QPointF global = w->mapToGlobal(local);
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, local, global, button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
    return event.isAccepted();
}

void click(QWidget* w, QPoint pos)
{
    sendMouse(w, QEvent::MouseButtonPress, pos);
    sendMouse(w, QEvent::MouseButtonRelease, pos);
}

TEST(ShapeButton, AClickIsAPressAndAReleaseOnTheButton)
{
    ShapeButton b;
    b.resize(60, 20);
    QSignalSpy clicked(&b, &ShapeButton::clicked);
    click(&b, {10, 10});
    EXPECT_EQ(clicked.count(), 1);

    // Released off the button: no click.
    sendMouse(&b, QEvent::MouseButtonPress, {10, 10});
    sendMouse(&b, QEvent::MouseButtonRelease, {200, 10});
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_FALSE(b.isDown());
}

TEST(ShapeButton, TheSecondPressOfADoubleClickIsAClickToo)
{
    ShapeButton b;
    b.resize(60, 20);
    QSignalSpy clicked(&b, &ShapeButton::clicked);
    click(&b, {10, 10});
    sendMouse(&b, QEvent::MouseButtonDblClick, {10, 10});
    sendMouse(&b, QEvent::MouseButtonRelease, {10, 10});
    EXPECT_EQ(clicked.count(), 2);
}

// Buttons, check boxes and the stepper's time box are controls of their own: a press on
// them never reaches the panel, whose empty spots start a drag.
TEST(WindowedControls, EveryPressStaysWithTheControlSoThePanelIsNotDragged)
{
    const struct {
        const char* name;
        QWidget* (*make)(QWidget* panel);
    } rows[] = {
        // clang-format off
        {"ShapeButton", [](QWidget* p) -> QWidget* { return new ShapeButton(p); }},
        {"CheckRadioBox", [](QWidget* p) -> QWidget* { return new CheckRadioBox(p); }},
        {"TextPanel", [](QWidget* p) -> QWidget* { return new TextPanel(p); }},
        // clang-format on
    };
    for (const auto& row : rows) {
        QWidget panel;
        QWidget* control = row.make(&panel);
        control->resize(60, 20);
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
            SCOPED_TRACE(std::string(row.name) + (button == Qt::LeftButton ? " left" : " right"));
            EXPECT_TRUE(sendMouse(control, QEvent::MouseButtonPress, {5, 5}, button));
            sendMouse(control, QEvent::MouseButtonRelease, {5, 5}, button);
        }
    }
}

// The delay, the volume and clickdeck's status are read by a screen reader as the box shows
// them: a caption's "&&" is one "&".
TEST(TextPanel, AScreenReaderReadsTheTextItShows)
{
    installAccessibility();
    QWidget panel;
    auto* box = new TextPanel(&panel, Bevel::Raised);
    box->setText(QStringLiteral("Drag && Drop click"));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::StaticText);
    EXPECT_EQ(a->text(QAccessible::Name), "Drag & Drop click");
    box->setValue(7);
    EXPECT_EQ(a->text(QAccessible::Name), "7");
}

TEST(ShapeButton, ThePointerEntersOnlyByMovingOntoIt)
{
    // What the window system sends: an enter where the pointer now is, and motion only when
    // it moves on.
    const struct {
        const char* name;
        QPoint stoodAt;  // where the program last saw the pointer
        bool movesInside;
        int entered;
    } rows[] = {
        // A panel shown, moved or rolled under a still pointer.
        {"AppearedUnderAStillPointer", {101, 101}, false, 0},
        // ... until the pointer moves.
        {"AppearedThenMoved", {101, 101}, true, 1},
        // The pointer came from elsewhere (in one jump, without a motion inside).
        {"ArrivedFromElsewhere", {500, 40}, false, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ShapeButton b;
        b.resize(20, 20);
        QSignalSpy entered(&b, &ShapeButton::entered);
        QSignalSpy left(&b, &ShapeButton::left);
        HoverControl::notePointerStill(row.stoodAt);
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(101, 101));
        QApplication::sendEvent(&b, &enter);
        if (row.movesInside)
            for (int x : {2, 3})
                sendMouse(&b, QEvent::MouseMove, {x, 2}, Qt::NoButton);
        EXPECT_EQ(entered.count(), row.entered);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&b, &leave);
        EXPECT_EQ(left.count(), 1);
    }
}

TEST(ShapeButton, SettersKeepTheStateThePainterReads)
{
    ShapeButton b;
    b.setColor(color::clRed);
    b.setCaption(QStringLiteral("RollUp"));
    b.setShape(ShapeButton::Ellipse);
    b.setShadeStyle(ShapeButton::Raised);
    EXPECT_EQ(b.color(), color::clRed);
    EXPECT_EQ(b.caption(), QStringLiteral("RollUp"));
    EXPECT_EQ(b.shape(), ShapeButton::Ellipse);
    EXPECT_EQ(b.shadeStyle(), ShapeButton::Raised);
    EXPECT_EQ(b.roundRectBias(), 25);
    EXPECT_EQ(b.ditherColor(), color::clWhite);
    EXPECT_EQ(b.focusPolicy(), Qt::NoFocus);
}

TEST(CheckRadioBox, AClickFlipsItAndSaysSo)
{
    CheckRadioBox box;
    box.resize(120, 17);
    QSignalSpy clicked(&box, &CheckRadioBox::clicked);
    EXPECT_TRUE(box.checked());
    click(&box, {5, 8});
    EXPECT_FALSE(box.checked());
    click(&box, {5, 8});
    EXPECT_TRUE(box.checked());
    EXPECT_EQ(clicked.count(), 2);
}

TEST(CheckRadioBox, SettingTheSameStateIsNoChange)
{
    CheckRadioBox box;
    QSignalSpy toggled(&box, &CheckRadioBox::toggled);
    box.setChecked(true);
    EXPECT_EQ(toggled.count(), 0);
    box.setChecked(false);
    EXPECT_EQ(toggled.count(), 1);
}

TEST(FadingLabel, FadesOnlyWhileVisible)
{
    QWidget panel;
    auto* label = new FadingLabel(&panel);
    EXPECT_FALSE(label->isFading());
    panel.show();
    EXPECT_TRUE(label->isFading());
    panel.hide();
    EXPECT_FALSE(label->isFading());
    panel.show();
    EXPECT_TRUE(label->isFading());
}

TEST(FadingLabel, GoesOutToTheSecondColourAndBackInBetweenColorsStepsEachWay)
{
    FadingLabel label;
    label.setColors(color::clLime, color::clBlack);
    label.setBetweenColors(16);
    EXPECT_EQ(label.currentColor(), QColor(0, 255, 0));
    for (int i = 0; i < 16; ++i)
        label.step();
    EXPECT_EQ(label.currentColor(), QColor(0, 0, 0));
    label.step();
    EXPECT_NE(label.currentColor(), QColor(0, 0, 0));
    for (int i = 0; i < 15; ++i)
        label.step();
    EXPECT_EQ(label.currentColor(), QColor(0, 255, 0));
}

// A label that paints finished pictures over its copy of what lies beneath it looks exactly
// like one that draws its text over the panel at every paint: at every step of the fade,
// over a frame's lines that cross it, and after the panel's colour changes.
TEST(FadingLabel, ALabelThatCachesItsFramesLooksTheSameAsOneDrawnOverThePanel)
{
    QWidget panel;
    panel.resize(300, 140);
    panel.setAutoFillBackground(true);
    FadingLabel* labels[2];
    for (int i = 0; i < 2; ++i) {
        // A frame whose top and bottom lines run through the label, as the keyboards'
        // title strips do.
        auto* frame = new Bevel(&panel, Bevel::Lowered);
        frame->setGeometry(5 + 140 * i, 20, 138, 80);
        labels[i] = new FadingLabel(&panel);
        labels[i]->setGeometry(10 + 140 * i, 10, 128, 117);
        labels[i]->setFont(panelFont("MS Sans Serif", -11, true));
        labels[i]->setAlignment(Qt::AlignCenter);
        labels[i]->setWordWrap(true);
        labels[i]->setColors(color::clLime, color::clTeal);
        labels[i]->setBetweenColors(4);
        labels[i]->setText(QStringLiteral("Dwellpad\n\nOn-screen keyboard\nEnglish and Thai"));
    }
    labels[0]->setCachesFrames(false);
    panel.show();

    for (TColor background : {color::clTeal, color::clNavy}) {
        QPalette pal = panel.palette();
        pal.setColor(QPalette::Window, toQColor(background));
        panel.setPalette(pal);
        for (int step = 0; step < 10; ++step) {
            SCOPED_TRACE("background " + std::to_string(background) + " step "
                         + std::to_string(step));
            const QImage over = panel.grab(labels[0]->geometry()).toImage();
            const QImage cached = panel.grab(labels[1]->geometry()).toImage();
            EXPECT_EQ(over, cached);
            for (FadingLabel* label : labels)
                label->step();
            EXPECT_TRUE(labels[1]->testAttribute(Qt::WA_OpaquePaintEvent));
            EXPECT_FALSE(labels[0]->testAttribute(Qt::WA_OpaquePaintEvent));
        }
    }
}

// Counts the paints a widget receives and the area they cover.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int paints = 0;
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

// The fade runs all day on a panel at rest: a step paints the label's own rectangle once,
// never the panel nor anything else on it.
TEST(FadingLabel, AStepRepaintsTheLabelAloneOncePerColourChange)
{
    QWidget panel;
    panel.resize(400, 60);
    panel.setAutoFillBackground(true);
    auto* frame = new Bevel(&panel, Bevel::Lowered);
    frame->setGeometry(8, 4, 384, 14);
    auto* label = new FadingLabel(&panel);
    label->setGeometry(150, 4, 108, 14);
    label->setText(QStringLiteral("NORMAL KEYBOARD"));
    label->setAlignment(Qt::AlignCenter);
    auto* neighbour = new ShapeButton(&panel);
    neighbour->setGeometry(10, 30, 60, 20);
    panel.show();
    QApplication::processEvents();
    label->step();  // the first step takes the copy of the background
    QApplication::processEvents();

    PaintCounter onPanel(&panel), onFrame(frame), onLabel(label), onNeighbour(neighbour);
    const int steps = 2 * label->betweenColors();
    int changes = 0;
    for (int i = 0; i < steps; ++i) {
        const QColor before = label->currentColor();
        label->step();
        QApplication::processEvents();
        changes += label->currentColor() != before;
    }
    EXPECT_GT(changes, 0);
    EXPECT_EQ(onLabel.paints, changes);
    EXPECT_EQ(onLabel.painted, QRegion(label->rect()));
    EXPECT_EQ(onPanel.paints, 0);
    EXPECT_EQ(onFrame.paints, 0);
    EXPECT_EQ(onNeighbour.paints, 0);
}

// A step whose colour is the one already shown paints nothing at all.
TEST(FadingLabel, AStepThatKeepsTheColourPaintsNothing)
{
    QWidget panel;
    panel.resize(200, 40);
    auto* label = new FadingLabel(&panel);
    label->setGeometry(10, 10, 108, 14);
    label->setText(QStringLiteral("NumPad"));
    // Two ends one shade apart: of twelve steps only one changes the colour each way.
    label->setColors(0x000080, 0x000081);
    panel.show();
    auto cycle = [label] {
        for (int i = 0; i < 2 * label->betweenColors(); ++i) {
            label->step();
            QApplication::processEvents();
        }
    };
    cycle();  // the first change takes the copy of the background
    PaintCounter onPanel(&panel), onLabel(label);
    cycle();
    EXPECT_EQ(onLabel.paints, 2);
    EXPECT_EQ(onPanel.paints, 0);
}

TEST(QtColors, FixedColoursAreTheirBgrValues)
{
    const struct {
        const char* name;
        TColor color;
        QColor expected;
    } rows[] = {
        // clang-format off
        {"clSkyBlue", color::clSkyBlue, QColor(0xA6, 0xCA, 0xF0)},
        {"clRed", color::clRed, QColor(255, 0, 0)},
        {"clBlue", color::clBlue, QColor(0, 0, 255)},
        {"clNavy", color::clNavy, QColor(0, 0, 128)},
        {"clTeal", color::clTeal, QColor(0, 128, 128)},
        {"clAqua", color::clAqua, QColor(0, 255, 255)},
        {"clYellow", color::clYellow, QColor(255, 255, 0)},
        // clang-format on
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(toQColor(row.color), row.expected);
    }
}

TEST(QtColors, SystemColoursComeFromTheDesktopPalette)
{
    const QPalette palette = QGuiApplication::palette();
    EXPECT_EQ(toQColor(color::clInfoBk), palette.color(QPalette::Active, QPalette::ToolTipBase));
    EXPECT_EQ(toQColor(color::clBtnFace), palette.color(QPalette::Active, QPalette::Button));
    EXPECT_EQ(toQColor(color::clHighlight), palette.color(QPalette::Active, QPalette::Highlight));
    EXPECT_TRUE(toQColor(color::clBackground).isValid());
}

TEST(QtColors, ThePanelFontIsTheSansSerifAtElevenPixels)
{
    const QFont font = panelFont();
    EXPECT_EQ(font.pixelSize(), 11);
    EXPECT_EQ(font.styleHint(), QFont::SansSerif);
    EXPECT_TRUE(panelFont("MS Sans Serif", -11, true).bold());
    EXPECT_EQ(panelFont("AngsanaUPC", -17).pixelSize(), 17);
}

TEST(ImageForm, ThePicturesOpaquePixelsAreTheWindowsShape)
{
    QWidget window;
    window.resize(40, 40);
    auto* form = new ImageForm(&window);
    form->move(10, 0);
    QPixmap picture(20, 20);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.fillRect(10, 0, 10, 20, Qt::blue);  // the right half only
    }
    form->setPicture(picture);
    const QRegion mask = window.mask();
    EXPECT_TRUE(mask.contains(QPoint(25, 5)));
    EXPECT_FALSE(mask.contains(QPoint(15, 5)));
    EXPECT_FALSE(mask.contains(QPoint(35, 5)));
}

TEST(NotifyIcon, WithoutANotificationAreaItStaysQuiet)
{
    // The offscreen platform has no notification area.
    RecordingPlatform platform;
    NotifyIcon icon(platform, QIcon(), QStringLiteral("Dwellpad"));
    EXPECT_FALSE(icon.isShown());
    EXPECT_EQ(icon.toolTip(), QStringLiteral("Dwellpad"));
}

// The look for a notification area asks the session bus off the user-interface thread, and
// while that question waits (a hung bus) another look asks nothing more.
TEST(NotifyIcon, ALookAsksTheSessionBusOffThisThreadOneQuestionAtATime)
{
    RecordingPlatform platform;
    NotifyIcon icon(platform, QIcon(), QStringLiteral("Dwellpad"));
    icon.tryShow();
    icon.tryShow();
    EXPECT_TRUE(platform.calls().empty()) << "the bus was asked on this thread";
    EXPECT_EQ(platform.queuedWork(), 1u);
    platform.runQueuedWork();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(platform.calls(), std::vector<std::string>{"probeSessionBus()"});
    // The bus answered: the next look asks it again, once.
    icon.tryShow();
    EXPECT_EQ(platform.queuedWork(), 1u);
}

}  // namespace
}  // namespace dwell
