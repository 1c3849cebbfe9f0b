// Every keyboard's roll button in one table: rolled up, only the title strip shows near the
// bottom of the screen; rolled down, the panel is its full height again, at the left edge and
// not back at its first place. The roll acts by click and by resting alike.

#include "../kit/PanelFixture.h"

#include "keyboards/KFullMain.h"
#include "keyboards/KNumPad.h"
#include "keyboards/Kfunction.h"
#include "keyboards/Ktype.h"
#include "kit/Bevel.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace dwell {
namespace {

struct RollRow {
    const char* name;
    std::function<std::unique_ptr<KeyboardPanel>(const PanelContext&)> make;
    int width;
    int upHeight, upTopFromBottom;      // rolled up: the strip and its top above the bottom
    int downHeight, downTopFromBottom;  // rolled down
};

void PrintTo(const RollRow& row, std::ostream* os)
{
    *os << row.name;
}

template <class Panel, class... Args>
std::function<std::unique_ptr<KeyboardPanel>(const PanelContext&)> maker(Args... args)
{
    return [=](const PanelContext& context) { return std::make_unique<Panel>(context, args...); };
}

const RollRow kRollRows[] = {
    // The full keyboard rolls down 9 pixels taller than its layout, the lowest 10 below the
    // screen's edge; the typing keyboard 9 taller, 23 above the edge.
    {"FullKeyboard", maker<TFormKFull>(std::function<void()>()), 791, 20, 45, 217, 207},
    {"TypingKeyboard", maker<TFormKType>(std::function<void()>()), 715, 20, 22, 167, 190},
    {"FunctionKeyboard", maker<TFormKfunction>(std::function<void()>()), 796, 20, 45, 110, 135},
    {"NumericPad", maker<TFormKNumPad>(), 142, 20, 45, 238, 260},
};

class KeyboardRoll : public test::PanelFixture<>, public ::testing::WithParamInterface<RollRow> {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        writeDelay(1);
        panel = GetParam().make(context());
        // Shown, as a user rolls it: a hidden widget hears of its new size only when shown.
        panel->show();
    }
    void TearDown() override { panel.reset(); }

    std::unique_ptr<KeyboardPanel> panel;
};

TEST_P(KeyboardRoll, RollsUpToTheTitleStripAndDownToItsFullHeightAtTheLeftEdge)
{
    const RollRow& row = GetParam();
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    ShapeButton* roll = panel->button("BtnRoll");
    ASSERT_NE(roll, nullptr);
    EXPECT_EQ(roll->caption(), "RollDown");

    clickOn(roll);
    EXPECT_EQ(roll->caption(), "RollUp");
    EXPECT_EQ(panel->geometry(),
              QRect(0, screenHeight - row.upTopFromBottom, row.width, row.upHeight));

    enter(roll);
    panel->TimerClickTimer();
    EXPECT_EQ(roll->caption(), "RollDown");
    EXPECT_EQ(roll->color(), color::clRed);
    const QRect down(0, screenHeight - row.downTopFromBottom, row.width, row.downHeight);
    EXPECT_EQ(panel->geometry(), down);
    EXPECT_EQ(panel->bevel()->geometry(), panel->rect()) << "the raised frame follows";
    leave(roll);

    // Showing again changes neither the roll state nor the place.
    panel->FormShow();
    EXPECT_EQ(panel->geometry(), down);
    EXPECT_EQ(roll->caption(), "RollDown");
}

TEST_P(KeyboardRoll, AnUnknownRollCaptionDoesNothing)
{
    ShapeButton* roll = panel->button("BtnRoll");
    roll->setCaption("Rolled");
    const QRect before = panel->geometry();
    clickOn(roll);
    EXPECT_EQ(panel->geometry(), before);
}

INSTANTIATE_TEST_SUITE_P(EveryKeyboard, KeyboardRoll, ::testing::ValuesIn(kRollRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dwell
