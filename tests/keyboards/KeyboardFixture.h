#pragma once
// What every keyboard's gui test starts from: the keyboard built for real (offscreen) and
// shown as the program shows it, "Delay Click" at one second and the sound device at 50 %,
// the record emptied after the show; its buttons found by name, clicked and rested on. And
// the checks that every keyboard makes of its own layout: where its controls sit, and that
// its title and its stepper's label show their whole text.

#include "../kit/PanelFixture.h"
#include "KeyEvents.h"

#include "keyboards/KeyboardPanel.h"
#include "kit/FadingLabel.h"
#include "kit/ShapeButton.h"
#include "kit/TextPanel.h"

#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>

namespace dwell::test {

// How a keyboard is made: webOpener is what its WWW button shows, where it has one.
template <class Panel>
using KeyboardMaker =
    std::function<std::unique_ptr<Panel>(const PanelContext&, std::function<void()> webOpener)>;

template <class Panel>
std::unique_ptr<Panel> makeKeyboard(const PanelContext& context, std::function<void()> webOpener)
{
    if constexpr (std::is_constructible_v<Panel, const PanelContext&, std::function<void()>>)
        return std::make_unique<Panel>(context, std::move(webOpener));
    else
        return std::make_unique<Panel>(context);
}

// Where a control sits, with its caption and its shape.
struct Place {
    const char* name;
    QRect geometry;
    const char* caption;
    ShapeButton::Shape shape;
    ShapeButton::ShadeStyle shade = ShapeButton::Highlight;
};

// Panel is the keyboard's own class; KeyboardPanel for a suite over every keyboard, which
// builds the one its row names.
template <class Panel, class Platform = PaintWatchingPlatform>
class KeyboardFixture : public PanelFixture<Platform> {
protected:
    void SetUp() override
    {
        PanelFixture<Platform>::SetUp();
        if constexpr (!std::is_same_v<Panel, KeyboardPanel>)
            build(&makeKeyboard<Panel>);
    }
    void TearDown() override { panel.reset(); }

    void build(const KeyboardMaker<Panel>& make)
    {
        this->writeDelay(1);
        this->platform.volume = bothChannels(0x8000);  // 50 %
        panel = make(this->context(), [this] { ++webOpenerShown; });
        panel->FormShow();
        this->finishBackgroundWork();
        this->platform.clearAll();
        // A box is an effect too, where the recorder notes every effect.
        if constexpr (std::is_base_of_v<EffectWatchingPlatform, Platform>)
            this->messages.onBox = [this] { this->platform.noteEffect(); };
    }

    ShapeButton* button(const std::string& name)
    {
        ShapeButton* b = panel->button(name.c_str());
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    void click(const std::string& name) { this->clickOn(button(name)); }
    // Resting on the control until it acts once ("Delay Click" is 1: the first tick acts).
    void restUntilActed(HoverControl* c)
    {
        this->enter(c);
        panel->TimerClickTimer();
    }

    // With the delay click switched off, resting on key paints it yellow and sends nothing;
    // a click still sends what it sends.
    void expectOnlyAClickActs(const std::string& key, const Events& sent)
    {
        ShapeButton* b = button(key);
        restUntilActed(b);
        EXPECT_EQ(b->color(), color::clYellow);
        EXPECT_TRUE(this->platform.calls().empty());
        emit b->clicked();
        EXPECT_EQ(this->platform.keyEvents(), sent);
    }

    // A keyboard's stepper shows one second until its first show.
    void expectTheStepperShowsOneUntilTheFirstShow()
    {
        RecordingPlatform other;
        RecordingMessages otherMessages;
        const std::unique_ptr<Panel> fresh =
            makeKeyboard<Panel>(PanelContext{other, otherMessages, *this->settings}, {});
        EXPECT_EQ(fresh->timePanel()->text(), "1");
    }

    // Each control of places at its place, with its caption and its shape; more checks what
    // a keyboard checks of each control besides. Fails fatally on a control that is missing.
    void expectPlaces(std::span<const Place> places,
                      const std::function<void(const Place&, const ShapeButton&)>& more = {})
    {
        for (const Place& p : places) {
            SCOPED_TRACE(p.name);
            ShapeButton* b = button(p.name);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->geometry(), p.geometry);
            EXPECT_EQ(b->caption(), QString::fromUtf8(p.caption));
            EXPECT_EQ(b->shape(), p.shape);
            EXPECT_EQ(b->shadeStyle(), p.shade);
            if (more)
                more(p, *b);
        }
    }

    // The desktop's sans-serif is wider than the face the layout was drawn for: the fading
    // title still shows its whole text, centred where it was drawn (drawnHead) and left of
    // the roll button, and the stepper's label its whole text at labelAt, inside the panel's
    // frame. Fails fatally when the label is missing.
    void expectTitleAndDelayLabelWhole(const QRect& drawnHead, const QString& labelText,
                                       const QPoint& labelAt)
    {
        const FadingLabel* head = panel->labelHead();
        EXPECT_LE(head->fontMetrics().horizontalAdvance(head->text()), head->width());
        EXPECT_EQ(head->geometry().center(), drawnHead.center());
        EXPECT_LT(head->geometry().right(), button("BtnRoll")->x());

        auto* label2 = panel->template findChild<QLabel*>("Label2");
        ASSERT_NE(label2, nullptr);
        EXPECT_EQ(label2->text(), labelText);
        EXPECT_EQ(label2->pos(), labelAt);
        EXPECT_LE(label2->fontMetrics().horizontalAdvance(label2->text()), label2->width());
        EXPECT_LE(label2->geometry().right(), panel->width() - 3) << "inside the panel's frame";
    }

    int webOpenerShown = 0;
    std::unique_ptr<Panel> panel;
};

}  // namespace dwell::test
