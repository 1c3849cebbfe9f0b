#pragma once
// The numeric pad as data: its size and place, its title strip, its stepper, mode box and
// roll geometry, its background plate, and its seventeen keys and panel buttons: where
// each sits, how it looks, which hover tag it carries and what a click and a delay click do
// with it.

#include "keyboards/KeyPictures.h"
#include "keyboards/KeyboardPanel.h"

namespace dwell::knumpad {

inline constexpr int kClientWidth = 142;
inline constexpr int kClientHeight = 238;
inline constexpr int kRolledUpHeight = 20;
inline constexpr int kRolledUpTopFromBottom = 45;
inline constexpr int kRolledDownHeight = 238;
inline constexpr int kRolledDownTopFromBottom = 260;
inline constexpr int kFirstX = 650;
inline constexpr int kFirstY = 228;

// Activates the panel's target window, then sends the control's key sequence. The target
// title is always empty and names no window, so only the keys go out, to the window that
// has the focus.
void activateAndSend(KeyboardPanel& panel, const KeyControl& control, ShapeButton& button);

// Bound in this order; the order is the order in which the hover tag is compared at an
// activation. The keypad's rows overlap by one pixel: the ellipses are 33 wide on a 32-pixel
// pitch and 25 high on a 24-pixel pitch.
namespace detail {
using S = ShapeButton;
using namespace keyaction;
using enum FocusReturn;
using enum Paint;
inline constexpr auto RR = S::RoundRect, EL = S::Ellipse, RE = S::Rectangle;
inline constexpr auto HI = S::Highlight;
inline constexpr TColor Red = color::clRed, Lime = color::clLime, White = color::clWhite,
                        Teal = color::clTeal, Face = color::clBtnFace, Aqua = color::clAqua;
inline constexpr auto send = activateAndSend;

// The digits type digits whatever the Num Lock state and leave it as it was; minus and plus
// are the keypad's own keys; "/", "*" and "." are characters of the active layout; Num Lock
// toggles the real lock state. "ปิด" closes without turning red, also by resting.
// clang-format off
//   name              x    y    w    h   caption     rest   shp sh  tag          action code keys                      focus     click   acting delay
inline constexpr KeyControl kControls[] = {
    {"Btnpad0",        7,   128, 65,  17, "0",        White, EL, HI, "p0",        digit, 0,  nullptr,                  Return,   Before, Red,   Before},
    {"Btnpad1",        7,   104, 33,  25, "1",        White, EL, HI, "p1",        digit, 1,  nullptr,                  Return,   Before, Red,   Before},
    {"Btnpad2",        39,  104, 33,  25, "2",        White, EL, HI, "p2",        digit, 2,  nullptr,                  Return,   Before, Red,   Before},
    {"Btnpad3",        71,  104, 33,  25, "3",        White, EL, HI, "p3",        digit, 3,  nullptr,                  Return,   Before, Red,   Before},
    {"Btnpad4",        7,   80,  33,  25, "4",        White, EL, HI, "p4",        digit, 4,  nullptr,                  Return,   Before, Red,   Before},
    {"Btnpad5",        39,  80,  33,  25, "5",        White, EL, HI, "p5",        digit, 5,  nullptr,                  Return,   Before, Red,   Before},
    {"Btnpad6",        71,  80,  33,  25, "6",        White, EL, HI, "p6",        digit, 6,  nullptr,                  Return,   Before, Red,   Before},
    {"Btnpad7",        7,   56,  33,  25, "7",        White, EL, HI, "p7",        digit, 7,  nullptr,                  Return,   Before, Red,   Before},
    {"Btnpad8",        39,  56,  33,  25, "8",        White, EL, HI, "p8",        digit, 8,  nullptr,                  Return,   Before, Red,   Before},
    {"Btnpad9",        71,  56,  33,  25, "9",        White, EL, HI, "p9",        digit, 9,  nullptr,                  Return,   Before, Red,   Before},
    {"BtnpadMinus",    103, 32,  33,  25, "-",        White, EL, HI, "pMinus",    scan,  74, nullptr,                  Return,   Before, Red,   Before},
    {"Btnpadequal",    103, 56,  33,  49, "+",        White, EL, HI, "pEqual",    scan,  78, nullptr,                  Return,   Before, Red,   Before},
    {"BtnpadDiv",      39,  32,  33,  25, "/",        White, EL, HI, "pDiv",      send,  0,  namedkey::KeypadDivide,   Return,   Before, Red,   Before},
    {"BtnpadMultiply", 71,  32,  33,  25, "*",        White, EL, HI, "pMultiply", send,  0,  namedkey::KeypadMultiply, Return,   Before, Red,   Before},
    {"BtnPaddot",      71,  128, 33,  17, ".",        White, EL, HI, "pDot",      send,  0,  namedkey::KeypadDecimal,  Return,   Before, Red,   Before},
    {"BtnEnterPad",    103, 104, 33,  41, "Enter",    Teal,  EL, HI, "EnterPad",  send,  0,  namedkey::Enter,          Return,   Before, Red,   Before},
    {"BtnNumLock",     7,   32,  33,  25, "Num",      Lime,  EL, HI, "NumLock",   send,  0,  namedkey::NumLock,        NoReturn, Before, Red,   Before, "Num Lock"},
    {"BtnRoll",        78,  3,   59,  17, "RollDown", Face,  RE, HI, "Roll",      roll,  0,  nullptr,                  NoReturn, Before, Red,   Before},
    {"BtnClose",       7,   218, 130, 17, "ปิด",      Aqua,  RR, HI, "Close",     close, 0,  nullptr,                  NoReturn, None,   Red,   None},
};
// clang-format on
}  // namespace detail

inline constexpr const auto& kControls = detail::kControls;

// The title is drawn above the plate, not beneath it. The stepper's label starts 2 pixels
// further left and is wider than the layout's 53: the desktop's sans-serif needs the room,
// and the frame ends 2 pixels past it.
// clang-format off
inline constexpr KeyboardPlan kPlan = [] {
    KeyboardPlan plan{
        "FormKNumPad", {kClientWidth, kClientHeight}, {kFirstX, kFirstY}, color::clSkyBlue,
        {8, 4, 129, 14}, "NumPad", {23, 4, 41, 14},
        0, nullptr, kControls,
        {12, 160, 17, 17}, {36, 160, 17, 17}, {60, 160, 17, 17}, "Time Delay", {78, 160, 62, 14},
        "Delay Click Mode", {20, 191, 117, 17}, color::clBlack, true,
        kRolledUpHeight, kRolledUpTopFromBottom, kRolledDownHeight, kRolledDownTopFromBottom,
    };
    plan.background = drawNumPadPlate;
    return plan;
}();
// clang-format on

}  // namespace dwell::knumpad
