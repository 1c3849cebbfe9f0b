// The web-site opener built for real (offscreen): its lines, its save, its Go buttons and
// where it appears.

#include "../kit/PanelFixture.h"

#include "launchers/Kwww.h"
#include "platform/RecordingPlatform.h"
#include "settings/Settings.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dwell {
namespace {

class KwwwTest : public test::PanelFixture<> {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        write("[Keyboard]\nDelay Click=1\n[www]\n1=example.org\n3=https://th.example/ไทย\n");
        panel = std::make_unique<TFormWWW>(context());
    }
    void TearDown() override { panel.reset(); }

    void write(const std::string& text) { writeFile(text); }
    std::string www(const char* key) { return settings->readString("www", key, "<missing>"); }

    ShapeButton* button(const char* name)
    {
        ShapeButton* b = panel->button(name);
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    void click(const char* name)
    {
        ShapeButton* b = button(name);
        emit b->entered();
        emit b->clicked();
    }
    void restUntilActed(const char* name)
    {
        emit button(name)->entered();
        panel->TimerClickTimer();
    }
    void setLines(const std::vector<std::string>& lines)
    {
        for (int i = 0; i < 4; ++i)
            panel->edit(i + 1)->setText(QString::fromStdString(lines[i]));
    }

    RecordingMessages& errors = messages;
    std::unique_ptr<TFormWWW> panel;
};

TEST_F(KwwwTest, EachShowLoadsTheFourSavedLinesAndDropsUnsavedEdits)
{
    panel->show();
    EXPECT_EQ(panel->edit(1)->text(), "example.org");
    EXPECT_EQ(panel->edit(2)->text(), "");
    EXPECT_EQ(panel->edit(3)->text(), QString::fromUtf8("https://th.example/ไทย"));
    EXPECT_EQ(panel->edit(4)->text(), "");
    panel->edit(1)->setText("typed.example");
    panel->hide();
    panel->show();
    EXPECT_EQ(panel->edit(1)->text(), "example.org");
}

TEST_F(KwwwTest, SaveWritesAllFourKeysInOrderEmptyLinesIncluded)
{
    panel->show();
    setLines({"a.example", "", "c.example", ""});
    click("BtnSave");
    EXPECT_EQ(button("BtnSave")->color(), color::clRed);
    EXPECT_EQ(www("1"), "a.example");
    EXPECT_EQ(www("2"), "");
    EXPECT_EQ(www("3"), "c.example");
    EXPECT_EQ(www("4"), "");
    EXPECT_TRUE(errors.shown.empty());
}

TEST_F(KwwwTest, RestingOnSaveWritesTheLinesAgainAtEveryDelay)
{
    panel->show();
    setLines({"one", "", "", ""});
    restUntilActed("BtnSave");
    EXPECT_EQ(www("1"), "one");
    panel->edit(1)->setText("two");
    panel->TimerClickTimer();
    EXPECT_EQ(www("1"), "two");
}

TEST_F(KwwwTest, ARefusedWriteStopsTheSaveWithTheErrorBox)
{
    TFormWWW stuck(unwritableContext());
    stuck.show();
    stuck.edit(1)->setText("a.example");
    ShapeButton* save = stuck.button("BtnSave");
    emit save->entered();
    emit save->clicked();
    ASSERT_EQ(errors.shown.size(), 1u) << "the save stops at the first refused write";
    EXPECT_EQ(errors.shown[0], "Dwellpad: Unable to write to " + unwritable->path() + ".");
    EXPECT_EQ(save->color(), color::clRed);
    stuck.hide();
}

TEST_F(KwwwTest, GoOpensTheLineAsTypedWithoutSavingAndHidesThePanel)
{
    panel->show();
    panel->edit(2)->setText(QString::fromUtf8("  not a url ไทย"));
    click("Btnw2");
    EXPECT_EQ(platform.calls(), std::vector<std::string>{"ShellExecute(  not a url ไทย,0)"});
    EXPECT_EQ(button("Btnw2")->color(), color::clRed);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(www("2"), "<missing>");
}

TEST_F(KwwwTest, EveryGoButtonOpensItsOwnLineByClickAndByDelayClick)
{
    const char* buttons[] = {"Btnw1", "Btnw2", "Btnw3", "Btnw4"};
    for (int line = 1; line <= 4; ++line) {
        for (bool byDelay : {false, true}) {
            SCOPED_TRACE(std::string(buttons[line - 1]) + (byDelay ? " delay" : " click"));
            panel->show();
            setLines({"l1", "l2", "l3", "l4"});
            platform.clear();
            if (byDelay)
                restUntilActed(buttons[line - 1]);
            else
                click(buttons[line - 1]);
            emit button(buttons[line - 1])->left();
            EXPECT_EQ(platform.calls(),
                      std::vector<std::string>{"ShellExecute(l" + std::to_string(line) + ",0)"});
            EXPECT_TRUE(panel->isHidden());
            EXPECT_EQ(panel->tagOf(button(buttons[line - 1])), "go" + std::to_string(line));
        }
    }
}

TEST_F(KwwwTest, ShellExecuteFailingStillHidesThePanelQuietly)
{
    platform.shellExecuteResult = false;
    panel->show();
    click("Btnw1");
    EXPECT_TRUE(panel->isHidden());
    EXPECT_TRUE(errors.shown.empty());
}

TEST_F(KwwwTest, CloseHidesAndOnlyTheDelayClickTurnsItRed)
{
    panel->show();
    click("BtnClose");
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(button("BtnClose")->color(), color::clYellow);
    emit button("BtnClose")->left();
    EXPECT_EQ(button("BtnClose")->color(), color::clSkyBlue);
    panel->show();
    restUntilActed("BtnClose");
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(button("BtnClose")->color(), color::clRed);
}

TEST_F(KwwwTest, CentredAtTheFirstShowThenShownWhereItWasLeft)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    panel->show();
    EXPECT_EQ(panel->geometry(), QRect(screen.x() + (screen.width() - 534) / 2,
                                       screen.y() + (screen.height() - 134) / 2, 534, 134));
    panel->move(10, 20);
    panel->hide();
    panel->show();
    EXPECT_EQ(panel->pos(), QPoint(10, 20));
}

TEST_F(KwwwTest, ThePanelTakesTheFocusAndHasItsThaiTexts)
{
    EXPECT_EQ(panel->windowKind(), DwellPanel::WindowKind::TakesFocus);
    EXPECT_FALSE(panel->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_EQ(panel->windowTitle(), "Open Website");
    EXPECT_EQ(panel->size(), QSize(534, 134));
    EXPECT_EQ(button("BtnSave")->caption(), QString::fromUtf8("บันทึก"));
    EXPECT_EQ(button("BtnClose")->caption(), QString::fromUtf8("ซ่อน"));
    auto* help = panel->findChild<QLabel*>("StaticText1");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->text(), QString::fromUtf8("     พิมพ์ชื่อเว็บที่ต้องการ เปิดในช่องว่าง "
                                              "แล้วคลิ๊กที่ Go เพื่อเป็นการ เปิดเว็บไซต์ที่ต้องการ"));
    auto* label = panel->findChild<QLabel*>("Label3");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Web site  3  :");
    struct Place {
        const char* name;
        QRect geometry;
    };
    for (const Place& p : {Place{"Btnw1", {328, 31, 25, 22}}, Place{"Btnw4", {328, 103, 25, 22}},
                           Place{"BtnSave", {384, 103, 49, 22}}, Place{"BtnClose", {448, 103, 41, 22}}}) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(button(p.name)->geometry(), p.geometry);
        EXPECT_EQ(button(p.name)->color(), color::clSkyBlue);
        EXPECT_EQ(button(p.name)->shadeStyle(), ShapeButton::Raised);
    }
    EXPECT_EQ(panel->edit(4)->geometry(), QRect(80, 104, 241, 22));
}

// The desktop's sans-serif is wider than the face the layout was drawn for: a line's label
// must still show its colon and stay clear of the edit field it names.
TEST_F(KwwwTest, EveryLabelShowsItsWholeTextClearOfTheFields)
{
    for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5"}) {
        SCOPED_TRACE(name);
        auto* label = panel->findChild<QLabel*>(name);
        ASSERT_NE(label, nullptr);
        const QRect text = label->fontMetrics().boundingRect(label->text());
        EXPECT_LE(text.width(), label->contentsRect().width());
        EXPECT_LE(text.height(), label->contentsRect().height());
        EXPECT_GE(label->x(), 2) << "inside the panel's frame";
        if (QString(name) != "Label5") {
            EXPECT_LE(label->geometry().right(), panel->edit(1)->x() - 1);
        }
    }
}

}  // namespace
}  // namespace dwell
