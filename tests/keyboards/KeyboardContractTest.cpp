// What every keyboard promises, in one suite over all four: each button rests in its colour
// and carries its hover tag; a click and a delay click send its events and paint it as its
// keyboard's table says, before or after the effect; leaving restores its colour (a latch
// stays red) and holds no key; the full and the typing keyboard's Close hides the panel; and
// the panel is a borderless window on top that never takes the focus, at its first place.
// The keyboards' own files keep only what is theirs (languages, volume, the keypad plate,
// latches, the places of their controls).

#include "KeyboardFixture.h"

#include "keyboards/KFullMain.h"
#include "keyboards/KNumPad.h"
#include "keyboards/Kfunction.h"
#include "keyboards/Ktype.h"
#include "kit/FadingLabel.h"
#include "platform/UsKeyboard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace dwell {
namespace {

using Strings = std::vector<std::string>;
using test::Events;
using test::charKeyScan;
using test::kNoEffect;
using test::tap;
using test::withCtrl;
using test::withShift;
using test::operator+;

constexpr TColor Y = color::clYellow, R = color::clRed, N = color::clNavy, Lime = color::clLime,
                 Sky = color::clSkyBlue, White = color::clWhite, None = kNoEffect;

using test::EffectWatchingPlatform;

struct Keyboard {
    const char* name;
    test::KeyboardMaker<KeyboardPanel> make;
};

const Keyboard kFull{"FullKeyboard", &test::makeKeyboard<TFormKFull>};
const Keyboard kType{"TypingKeyboard", &test::makeKeyboard<TFormKType>};
const Keyboard kFunction{"FunctionKeyboard", &test::makeKeyboard<TFormKfunction>};
const Keyboard kNumPad{"NumericPad", &test::makeKeyboard<TFormKNumPad>};

// Builds the keyboard that the row names.
template <class Row>
class RowKeyboardFixture : public test::KeyboardFixture<KeyboardPanel, EffectWatchingPlatform>,
                           public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override
    {
        test::KeyboardFixture<KeyboardPanel, EffectWatchingPlatform>::SetUp();
        build(this->GetParam().keyboard->make);
    }
};

// --- Every button of every keyboard, row by row --------------------------------------------

struct ButtonRow {
    const Keyboard* keyboard;
    std::string name;
    std::string tag;
    TColor resting;
    Events onClick;        // what a click records
    Events onDelay;        // what a delay click records
    Strings boxes;         // the boxes one activation shows (questions answered Cancel)
    TColor clickAtEffect;  // the button's colour at a click's first effect (None: no effect)
    TColor afterClick;     // its colour right after the click, the pointer still on it
    TColor delayAtEffect;  // the same for a delay click
    TColor afterDelay;
};

void PrintTo(const ButtonRow& row, std::ostream* os)
{
    *os << row.keyboard->name << "." << row.name;
}

bool isLatch(const std::string& tag)
{
    return tag == "shift" || tag == "ctrl" || tag == "alt";
}

const unsigned kFunctionKeyScans[] = {0x3b, 0x3c, 0x3d, 0x3e, 0x3f, 0x40,
                                      0x41, 0x42, 0x43, 0x44, 0x57, 0x58};

std::string functionKeyName(int f)
{
    return (f == 1 ? "btnF" : "BtnF") + std::to_string(f);
}

// The full keyboard: what one activation sends is the same by click and by delay click. On
// a click a character key presses first and turns red after; on a delay click it turns red
// first. Backspace turns red first both ways; Space, Start menu and Copy are not painted on
// a click at all.
std::vector<ButtonRow> fullRows()
{
    struct Row {
        std::string name, tag;
        TColor resting;
        Events events;
        TColor clickAtEffect, afterClick, delayAtEffect, afterDelay;
    };
    std::vector<Row> rows;
    for (int n = 0; n < 48; ++n) {
        const int scan = charKeyScan(n);
        rows.push_back({"Btn" + std::to_string(n), "k" + std::to_string(n), White,
                        tap(usScanToVk(scan), scan), Y, R, R, R});
    }
    for (int f = 1; f <= 12; ++f)
        rows.push_back({functionKeyName(f), "F" + std::to_string(f), Lime,
                        tap(0x6f + f, kFunctionKeyScans[f - 1]), R, R, R, R});
    for (int d = 0; d <= 9; ++d)
        rows.push_back({"Btnpad" + std::to_string(d), "p" + std::to_string(d), White,
                        tap(0x60 + d, 0), R, R, R, R});
    // clang-format off
    const std::vector<Row> others = {
        {"BtnSpc", "SPCBAR", color::clInfoBk, tap(0x20, 57), Y, Y, R, R},
        {"BtnBackspc", "Backspace", Lime, tap(0x08, 14), R, R, R, R},
        {"BtnEnter", "Enter", color::clTeal, tap(0x0d, 0x1c), R, R, R, R},
        {"BtnEnterPad", "EnterPad", color::clTeal, tap(0x0d, 0x1c), R, R, R, R},
        {"BtnTab", "Tab", Lime, tap(0x09, 0x0f), R, R, R, R},
        {"BtnESC", "ESC", color::clRed, tap(0x1b, 0x01), N, N, N, N},
        {"BtnPrtsc", "PrtScn", Lime, tap(0x2a, usVkToScan(0x2a)), R, R, R, R},
        {"BtnScroll", "Scroll", Lime, tap(0x91, 0x46), R, R, R, R},
        {"BtnInsert", "Insert", Lime, tap(0x2d, 0x52, true), R, R, R, R},
        {"BtnDel", "Delete", Lime, tap(0x2e, 0x53, true), R, R, R, R},
        {"BtnHome", "Home", Lime, tap(0x24, 0x47, true), R, R, R, R},
        {"btnEnd", "End", Lime, tap(0x23, 0x4f, true), R, R, R, R},
        {"BtnPgup", "PgUp", Lime, tap(0x21, 0x49, true), R, R, R, R},
        {"BtnPgdn", "PgDn", Lime, tap(0x22, 0x51, true), R, R, R, R},
        {"BtnUp", "UP", color::clInfoBk, tap(0x26, 0x48, true), R, R, R, R},
        {"BtnDown", "DOWN", color::clInfoBk, tap(0x28, 0x50, true), R, R, R, R},
        {"BtnLeft", "LEFT", color::clInfoBk, tap(0x25, 0x4b, true), R, R, R, R},
        {"BtnRight", "RIGHT", color::clInfoBk, tap(0x27, 0x4d, true), R, R, R, R},
        // Num Lock toggles the real lock state (off at the start of each row).
        {"BtnNumLock", "Num", Lime, {"SetKeyToggled(0x90,1)"}, R, R, R, R},
        {"BtnpadDiv", "pDiv", White, tap(0xbf, 0x35), R, R, R, R},
        {"BtnpadMultiply", "pMultiply", White, withShift(tap(0x38, 0x09)), R, R, R, R},
        {"BtnpadMinus", "pMinus", White, tap(0x6d, 74), R, R, R, R},
        {"Btnpadequal", "pEqual", White, tap(0x6b, 78), R, R, R, R},
        {"BtnPaddot", "pDot", White, tap(0xbe, 0x34), R, R, R, R},
        {"BtnStartmenu", "startmenu", Lime, tap(0x5b, 0x5b, true), Y, Y, R, R},
        {"BtnCopy", "copy", Sky, withCtrl(tap(0x43, 0x2e)), Y, Y, R, R},
        {"BtnCut", "cut", Sky, withCtrl(tap(0x58, 0x2d)), Y, Y, R, R},
        {"BtnPate", "pate", Sky, withCtrl(tap(0x56, 0x2f)), Y, Y, R, R},
        // The modifiers keep their colour on entering; their toggle paints them after the key.
        {"BtnCaplock", "CAPSLOCK", Lime, tap(0x14, 0x3a), R, R, R, R},
        {"BtnSHift", "shift", Lime, {"keybd_event(0x10,0x10,0)"}, Lime, R, Lime, R},
        {"BtnCtrlL", "ctrl", Lime, {"keybd_event(0x11,0x11,0)"}, Lime, R, Lime, R},
        {"BtnCtrlR", "ctrl", Lime, {"keybd_event(0x11,0x11,0)"}, Lime, R, Lime, R},
        {"BtnALTL", "alt", Lime, {"keybd_event(0x12,0x12,0)"}, Lime, R, Lime, R},
        {"BtnaltR", "alt", Lime, {"keybd_event(0x12,0x12,0)"}, Lime, R, Lime, R},
    };
    // clang-format on
    rows.insert(rows.end(), others.begin(), others.end());
    std::vector<ButtonRow> out;
    for (const Row& r : rows)
        out.push_back({&kFull, r.name, r.tag, r.resting, r.events, r.events, {}, r.clickAtEffect,
                       r.afterClick, r.delayAtEffect, r.afterDelay});
    return out;
}

std::vector<ButtonRow> typingRows()
{
    std::vector<ButtonRow> rows;
    // A click presses first and paints red after; a delay click paints red first.
    for (int n = 0; n < 48; ++n) {
        const int scan = charKeyScan(n);
        const Events key = tap(usScanToVk(scan), scan);
        rows.push_back({&kType, "Btn" + std::to_string(n), "k" + std::to_string(n), White, key,
                        key, {}, Y, R, R, R});
    }
    const Events shiftDown{"keybd_event(0x10,0x10,0)"}, ctrlDown{"keybd_event(0x11,0x11,0)"},
        altDown{"keybd_event(0x12,0x12,0)"}, thai{"LoadKeyboardLayout(0000041e,1)"};
    struct Row {
        std::string name, tag;
        TColor resting;
        Events onClick, onDelay;
        TColor clickAtEffect, afterClick, delayAtEffect, afterDelay;
    };
    // clang-format off
    const std::vector<Row> others = {
        {"BtnSpc", "SPCBAR", color::clInfoBk, tap(0x20, 57), tap(0x20, 57), Y, Y, R, R},
        {"BtnEnter", "Enter", color::clTeal, tap(0x0d, 0x1c), tap(0x0d, 0x1c), R, R, R, R},
        {"BtnTab", "Tab", Lime, tap(0x09, 0x0f), tap(0x09, 0x0f), R, R, R, R},
        {"BtnInsert", "Insert", Lime, tap(0x2d, 0x52, true), tap(0x2d, 0x52, true), R, R, R, R},
        {"BtnDel", "Delete", Lime, tap(0x2e, 0x53, true), tap(0x2e, 0x53, true), R, R, R, R},
        {"BtnHome", "Home", Lime, tap(0x24, 0x47, true), tap(0x24, 0x47, true), R, R, R, R},
        {"btnEnd", "End", Lime, tap(0x23, 0x4f, true), tap(0x23, 0x4f, true), R, R, R, R},
        {"BtnPgup", "PgUp", Lime, tap(0x21, 0x49, true), tap(0x21, 0x49, true), R, R, R, R},
        {"BtnPgdn", "PgDn", Lime, tap(0x22, 0x51, true), tap(0x22, 0x51, true), R, R, R, R},
        // A click on Backspace presses it too, red first, as on the full keyboard.
        {"BtnBackspc", "Backspace", Lime, tap(0x08, 14), tap(0x08, 14), R, R, R, R},
        {"BtnCaplock", "CAPSLOCK", Lime, tap(0x14, 0x3a), tap(0x14, 0x3a), R, R, R, R},
        // The modifiers keep their colour on entering; their toggle paints them after the key.
        {"BtnSHift", "shift", Lime, shiftDown, shiftDown, Lime, R, Lime, R},
        {"BtnCtrlL", "ctrl", Lime, ctrlDown, ctrlDown, Lime, R, Lime, R},
        {"BtnALTL", "alt", Lime, altDown, altDown, Lime, R, Lime, R},
        {"BtnCopy", "copy", Sky, withCtrl(tap(0x43, 0x2e)), withCtrl(tap(0x43, 0x2e)), Y, Y, R, R},
        {"BtnCut", "cut", Sky, withCtrl(tap(0x58, 0x2d)), withCtrl(tap(0x58, 0x2d)), Y, Y, R, R},
        {"BtnPate", "pate", Sky, withCtrl(tap(0x56, 0x2f)), withCtrl(tap(0x56, 0x2f)), Y, Y, R, R},
        {"BtnChangeFont", "font", Sky, thai, thai, R, R, R, R},
        {"BtnWWW", "www", Sky, {}, {}, None, R, None, R},
        {"BtnClose", "Close", color::clAqua, {}, {}, None, Y, None, R},
        // The roll button acts by resting too: yellow while hovered, red when it rolls.
        {"BtnRoll", "Roll", color::clBtnFace, {}, {}, None, Y, None, R},
        {"btnUpTime", "UPTIME", Y, {}, {}, None, color::clAqua, None, R},
    };
    // clang-format on
    for (const Row& r : others)
        rows.push_back({&kType, r.name, r.tag, r.resting, r.onClick, r.onDelay, {},
                        r.clickAtEffect, r.afterClick, r.delayAtEffect, r.afterDelay});
    return rows;
}

std::vector<ButtonRow> functionRows()
{
    const std::string readVolume = "waveOutGetVolume()";
    // From 50 %, a step up and a step down.
    const std::string to55 = test::setVolume(test::bothChannels(0x8ccc));
    const std::string to45 = test::setVolume(test::bothChannels(0x7333));
    const std::string shutdownBox = "Information: ShutDown: Are you sure?";
    const std::string restartBox = "Information: Reboot: Are you sure?";
    struct Row {
        std::string name, tag;
        TColor resting;
        Events calls;  // by click and by delay click alike
        Strings boxes;
        TColor clickAtEffect, afterClick, delayAtEffect, afterDelay;
    };
    // clang-format off
    std::vector<Row> rows = {
        {"BtnESC", "ESC", color::clRed, tap(0x1b, 0x01), {}, N, N, N, N},
        // Enter goes out before its button turns red on a click.
        {"BtnEnter", "Enter", color::clTeal, tap(0x0d, 0x1c), {}, Y, R, R, R},
        {"BtnUp", "UP", color::clInfoBk, tap(0x26, 0x48, true), {}, R, R, R, R},
        {"BtnDown", "DOWN", color::clInfoBk, tap(0x28, 0x50, true), {}, R, R, R, R},
        {"BtnLeft", "LEFT", color::clInfoBk, tap(0x25, 0x4b, true), {}, R, R, R, R},
        {"BtnRight", "RIGHT", color::clInfoBk, tap(0x27, 0x4d, true), {}, R, R, R, R},
        // A click on these sends them too, as it does the function keys.
        {"BtnPrtsc", "PrtScn", Lime, tap(0x2a, usVkToScan(0x2a)), {}, R, R, R, R},
        {"BtnScroll", "Scroll", Lime, tap(0x91, 0x46), {}, R, R, R, R},
        {"BtnInsert", "Insert", Lime, tap(0x2d, 0x52, true), {}, R, R, R, R},
        {"BtnDel", "Delete", Lime, tap(0x2e, 0x53, true), {}, R, R, R, R},
        {"BtnHome", "Home", Lime, tap(0x24, 0x47, true), {}, R, R, R, R},
        {"btnEnd", "End", Lime, tap(0x23, 0x4f, true), {}, R, R, R, R},
        {"BtnPgup", "PgUp", Lime, tap(0x21, 0x49, true), {}, R, R, R, R},
        {"BtnPgdn", "PgDn", Lime, tap(0x22, 0x51, true), {}, R, R, R, R},
        // The Super key, which opens the desktop's application menu.
        {"BtnStartmenu", "startmenu", Lime, tap(0x5b, 0x5b, true), {}, Y, Y, R, R},
        {"BtnCopy", "copy", Sky, withCtrl(tap(0x43, 0x2e)), {}, Y, Y, R, R},
        {"BtnCut", "cut", Sky, withCtrl(tap(0x58, 0x2d)), {}, Y, Y, R, R},
        {"BtnPate", "pate", Sky, withCtrl(tap(0x56, 0x2f)), {}, Y, Y, R, R},
        // From 50 %.
        {"BtnUpV", "UpV", Sky, {readVolume, to55}, {}, R, R, R, R},
        {"BtnDownV", "DownV", Sky, {readVolume, to45}, {}, R, R, R, R},
        // The door's command goes off the user-interface thread, after the button's paint: on
        // a delay click the button is red when it goes, as it is for Close.
        {"BtnOpenCD", "OpenCD", Sky, {"CdDoorCommand(open)"}, {}, Y, Y, R, R},
        {"BtnCloseCD", "CloseCD", Sky, {"CdDoorCommand(close)"}, {}, Y, Y, R, R},
        {"BtnShutdown", "shutdown", color::clInfoBk, {}, {shutdownBox}, R, R, R, R},
        {"BtnRestart", "restart", color::clInfoBk, {}, {restartBox}, R, R, R, R},
        // No effect to watch: the roll, the web-site opener and close are tested apart.
        {"BtnRoll", "Roll", color::clBtnFace, {}, {}, None, Y, None, R},
        {"BtnWWW", "www", Sky, {}, {}, None, Y, None, R},
        // Close hides the panel and is never red, not even on a delay click.
        {"BtnClose", "Close", color::clAqua, {}, {}, None, Y, None, Y},
    };
    // clang-format on
    for (int f = 1; f <= 12; ++f)
        rows.push_back({functionKeyName(f), "F" + std::to_string(f), Lime,
                        tap(0x6f + f, kFunctionKeyScans[f - 1]), {}, R, R, R, R});
    std::vector<ButtonRow> out;
    for (const Row& r : rows)
        out.push_back({&kFunction, r.name, r.tag, r.resting, r.calls, r.calls, r.boxes,
                       r.clickAtEffect, r.afterClick, r.delayAtEffect, r.afterDelay});
    return out;
}

std::vector<ButtonRow> numPadRows()
{
    std::vector<ButtonRow> rows;
    // Every key turns red before its key goes out, by click and by delay click alike. The
    // target title is empty and names no window: no window is searched for.
    for (int d = 0; d <= 9; ++d)
        rows.push_back({&kNumPad, "Btnpad" + std::to_string(d), "p" + std::to_string(d), White,
                        tap(0x60 + d, 0), tap(0x60 + d, 0), {}, R, R, R, R});
    struct Row {
        std::string name, tag;
        TColor resting;
        Events events;  // by click and by delay click alike
        TColor clickAtEffect, afterClick, delayAtEffect, afterDelay;
    };
    // clang-format off
    const std::vector<Row> others = {
        {"BtnpadMinus", "pMinus", White, tap(0x6d, 74), R, R, R, R},
        {"Btnpadequal", "pEqual", White, tap(0x6b, 78), R, R, R, R},
        // "/", "*" and "." are characters of the active layout, not keypad keys.
        {"BtnpadDiv", "pDiv", White, tap(0xbf, 0x35), R, R, R, R},
        {"BtnpadMultiply", "pMultiply", White, withShift(tap(0x38, 0x09)), R, R, R, R},
        {"BtnPaddot", "pDot", White, tap(0xbe, 0x34), R, R, R, R},
        {"BtnEnterPad", "EnterPad", color::clTeal, tap(0x0d, 0x1c), R, R, R, R},
        // Num Lock toggles the real lock state (off at the start of each row).
        {"BtnNumLock", "NumLock", Lime, {"SetKeyToggled(0x90,1)"}, R, R, R, R},
        {"BtnRoll", "Roll", color::clBtnFace, {}, None, R, None, R},
        // "ปิด" never turns red, not even by resting.
        {"BtnClose", "Close", color::clAqua, {}, None, Y, None, Y},
        {"btnUpTime", "UPTIME", Y, {}, None, color::clAqua, None, R},
    };
    // clang-format on
    for (const Row& r : others)
        rows.push_back({&kNumPad, r.name, r.tag, r.resting, r.events, r.events, {},
                        r.clickAtEffect, r.afterClick, r.delayAtEffect, r.afterDelay});
    return rows;
}

std::vector<ButtonRow> everyButton()
{
    std::vector<ButtonRow> rows;
    for (auto* part : {&fullRows, &typingRows, &functionRows, &numPadRows}) {
        const std::vector<ButtonRow> more = part();
        rows.insert(rows.end(), more.begin(), more.end());
    }
    return rows;
}

class KeyboardButtons : public RowKeyboardFixture<ButtonRow> {};

TEST_P(KeyboardButtons, RestsInItsColourAndCarriesItsTag)
{
    const ButtonRow& row = GetParam();
    ShapeButton* b = button(row.name);
    EXPECT_EQ(b->color(), row.resting);
    EXPECT_EQ(panel->tagOf(b), row.tag);
}

TEST_P(KeyboardButtons, AClickSendsItsEventsInItsColours)
{
    const ButtonRow& row = GetParam();
    ShapeButton* b = button(row.name);
    platform.watched = b;
    enter(b);
    emit b->clicked();
    finishBackgroundWork();
    // The panel never had the focus: no window is searched and no Alt+Tab goes out.
    EXPECT_EQ(platform.calls(), row.onClick);
    EXPECT_EQ(messages.shown, row.boxes);
    EXPECT_EQ(platform.colourAtFirstEffect(), row.clickAtEffect);
    EXPECT_EQ(b->color(), row.afterClick);
    EXPECT_TRUE(platform.heldKeys().empty() || isLatch(row.tag));
}

TEST_P(KeyboardButtons, ADelayClickSendsItsEventsInItsColours)
{
    const ButtonRow& row = GetParam();
    ShapeButton* b = button(row.name);
    platform.watched = b;
    restUntilActed(b);
    finishBackgroundWork();
    EXPECT_EQ(platform.calls(), row.onDelay);
    EXPECT_EQ(messages.shown, row.boxes);
    EXPECT_EQ(platform.colourAtFirstEffect(), row.delayAtEffect);
    EXPECT_EQ(b->color(), row.afterDelay);
    EXPECT_TRUE(platform.heldKeys().empty() || isLatch(row.tag));
}

TEST_P(KeyboardButtons, LeavingRestoresTheRestingColourUnlessItShowsALatch)
{
    const ButtonRow& row = GetParam();
    ShapeButton* b = button(row.name);
    restUntilActed(b);
    leave(b);
    EXPECT_EQ(b->color(), isLatch(row.tag) ? R : row.resting);
    EXPECT_TRUE(platform.heldKeys().empty() || isLatch(row.tag));
}

INSTANTIATE_TEST_SUITE_P(EveryButton, KeyboardButtons, ::testing::ValuesIn(everyButton()),
                         [](const auto& info) {
                             return std::string(info.param.keyboard->name) + "_"
                                    + info.param.name;
                         });

// --- Close ---------------------------------------------------------------------------------

struct KeyboardRow {
    const Keyboard* keyboard;
};

void PrintTo(const KeyboardRow& row, std::ostream* os)
{
    *os << row.keyboard->name;
}

class KeyboardClose : public RowKeyboardFixture<KeyboardRow> {};

// Close hides the full and the typing keyboard alike; the function keyboard's and the
// numeric pad's Close is never red (their rows above).
TEST_P(KeyboardClose, CloseHidesThePanelAndOnlyTheDelayClickPaintsItRed)
{
    panel->show();
    click("BtnClose");
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(button("BtnClose")->color(), color::clAqua);
    panel->show();
    restUntilActed(button("BtnClose"));
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(button("BtnClose")->color(), R);
}

const KeyboardRow kRedOnADelayClick[] = {{&kFull}, {&kType}};

INSTANTIATE_TEST_SUITE_P(RedOnADelayClick, KeyboardClose, ::testing::ValuesIn(kRedOnADelayClick),
                         [](const auto& info) { return std::string(info.param.keyboard->name); });

// --- The panel itself ----------------------------------------------------------------------

struct PanelRow {
    const Keyboard* keyboard;
    const char* title;  // the window's title, never shown
    QRect geometry;     // at its first place
    TColor formColor;
    const char* head;   // the fading title
};

void PrintTo(const PanelRow& row, std::ostream* os)
{
    *os << row.keyboard->name;
}

const PanelRow kPanelRows[] = {
    {&kFull, "FormKeyFull", {-2, 364, 791, 208}, color::clSkyBlue, "NORMAL KEYBOARD"},
    {&kType, "FormKtype", {38, 398, 715, 158}, color::clSkyBlue, "Typing Keyboard"},
    {&kFunction, "FormKfunction", {-1, 462, 796, 110}, color::clInfoBk, "FUNCTION KEYBOARD"},
    {&kNumPad, "FormKNumPad", {650, 228, 142, 238}, color::clSkyBlue, "NumPad"},
};

class KeyboardPanels : public RowKeyboardFixture<PanelRow> {};

TEST_P(KeyboardPanels, ThePanelIsABorderlessToolWindowThatNeverTakesTheFocus)
{
    const PanelRow& row = GetParam();
    EXPECT_EQ(panel->windowKind(), DwellPanel::WindowKind::ToolNoFocus);
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(panel->windowTitle(), row.title);
    EXPECT_EQ(panel->geometry(), row.geometry);
    EXPECT_EQ(panel->formColor(), row.formColor);
    EXPECT_EQ(panel->labelHead()->text(), row.head);
    EXPECT_EQ(panel->labelHead()->betweenColors(), 12);
}

INSTANTIATE_TEST_SUITE_P(EveryKeyboard, KeyboardPanels, ::testing::ValuesIn(kPanelRows),
                         [](const auto& info) { return std::string(info.param.keyboard->name); });

}  // namespace
}  // namespace dwell
