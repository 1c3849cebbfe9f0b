// The figures the end-to-end tests and the scripts point at (tests/support/panel-geometry.txt)
// held against tapdeck's panels, built for real: every line of the table names a window that
// is a panel and a control that is a widget of it at exactly that rectangle, and a window's
// own line is where the panel opens. A control moved by a pixel fails here, not as an
// end-to-end test that clicks beside it.

#include "kit/QtTestMain.h"

#include "kit/ChromePanel.h"
#include "platform/RecordingPlatform.h"
#include "shell/Kmain.h"
#include "shell/Panels.h"
#include "support/PanelGeometry.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace dwell {
namespace test {

void PrintTo(const Rect& r, std::ostream* os)
{
    *os << r.x << "," << r.y << " " << r.width << "x" << r.height;
}

}  // namespace test

namespace {

// A line of the table that names a spot rather than a control: a pixel of another control's
// face, where a test reads the colour that says the panel has painted.
struct Spot {
    const char* window;
    const char* name;
    const char* control;  // the control whose face it is
    QRgb colour;          // what the face shows there
};

const Spot kSpots[] = {
    {"Main", "TitleFace", "BtnRoll", 0xA6CAF0},
};

const Spot* spotOf(const std::string& window, const std::string& name)
{
    for (const Spot& s : kSpots)
        if (window == s.window && name == s.name)
            return &s;
    return nullptr;
}

QRect qrect(const test::Rect& r)
{
    return {r.x, r.y, r.width, r.height};
}

test::Rect rect(const QRect& r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

class PanelGeometryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        panels = createPanels(platform, messages,
                              dir.filePath(QStringLiteral("setting.ini")).toStdString());
        // The launcher as the program opens it, and the keyboards with word prediction on (the
        // default), which shows their candidate strips with the default five candidates.
        showPanel(panels->Main.get());
        showPanel(panels->KFull.get());
        showPanel(panels->KType.get());
    }
    void TearDown() override { panels.reset(); }

    // The top-level window with this title; nullptr when there is none.
    static QWidget* window(const std::string& title)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowTitle() == QString::fromStdString(title))
                return w;
        return nullptr;
    }

    QTemporaryDir dir;
    RecordingPlatform platform;
    RecordingMessages messages;
    std::unique_ptr<Panels> panels;
};

TEST_F(PanelGeometryTest, EveryControlOfTheTableIsAWidgetOfItsPanelAtItsRectangle)
{
    for (const std::string& title : test::windowsInTable()) {
        SCOPED_TRACE(title);
        QWidget* panel = window(title);
        ASSERT_NE(panel, nullptr) << "no panel has the title \"" << title << "\"";
        for (const auto& [name, want] : test::controlsOf(title)) {
            SCOPED_TRACE(name);
            if (const Spot* spot = spotOf(title, name)) {
                const auto* face = panel->findChild<QWidget*>(QString::fromUtf8(spot->control));
                ASSERT_NE(face, nullptr);
                const QRect faceRect(face->mapTo(panel, QPoint(0, 0)), face->size());
                EXPECT_TRUE(faceRect.contains(qrect(want)))
                    << "the spot lies off " << spot->control;
                const QImage shown = panel->grab().toImage();
                EXPECT_EQ(shown.pixel(want.x, want.y) & 0xFFFFFFu, spot->colour)
                    << std::hex << "the face shows #" << (shown.pixel(want.x, want.y) & 0xFFFFFFu)
                    << ", not #" << spot->colour;
                continue;
            }
            const auto* control = panel->findChild<QWidget*>(QString::fromStdString(name));
            ASSERT_NE(control, nullptr) << "\"" << title << "\" has no control " << name;
            const test::Rect shown =
                rect(QRect(control->mapTo(panel, QPoint(0, 0)), control->size()));
            EXPECT_EQ(shown, want);
        }
    }
}

TEST_F(PanelGeometryTest, APanelThatOpensAtOnePlaceOpensWhereTheTableSays)
{
    int fixed = 0;
    for (const std::string& title : test::windowsInTable()) {
        const std::optional<test::Rect> want = test::fixedWindowRect(title);
        if (!want)
            continue;
        SCOPED_TRACE(title);
        ++fixed;
        QWidget* panel = window(title);
        ASSERT_NE(panel, nullptr);
        showPanel(panel);
        const test::Rect shown = rect(panel->geometry());
        EXPECT_EQ(shown, *want);
    }
    EXPECT_GT(fixed, 0) << "the table places no window";
}

}  // namespace
}  // namespace dwell
