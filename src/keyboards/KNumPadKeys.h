#pragma once
// The numeric pad as data: its size and place, its title strip, its stepper, mode box and
// roll geometry, its background plate, and its seventeen keys and panel buttons: where
// each sits, how it looks, which hover tag it carries and what a click and a delay click do
// with it.

#include "keyboards/KeyPictures.h"
#include "keyboards/Keys.h"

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
// pitch and 25 high on a 24-pixel pitch. The characters, Enter and Num Lock go through the
// pad's own sending, which first brings back its (always empty) target window.
// clang-format off
//   key               name              x    y    w    h
inline constexpr KeyControl kControls[] = {
    {key::PadDigit(0), "Btnpad0",        7,   128, 65,  17},
    {key::PadDigit(1), "Btnpad1",        7,   104, 33,  25},
    {key::PadDigit(2), "Btnpad2",        39,  104, 33,  25},
    {key::PadDigit(3), "Btnpad3",        71,  104, 33,  25},
    {key::PadDigit(4), "Btnpad4",        7,   80,  33,  25},
    {key::PadDigit(5), "Btnpad5",        39,  80,  33,  25},
    {key::PadDigit(6), "Btnpad6",        71,  80,  33,  25},
    {key::PadDigit(7), "Btnpad7",        7,   56,  33,  25},
    {key::PadDigit(8), "Btnpad8",        39,  56,  33,  25},
    {key::PadDigit(9), "Btnpad9",        71,  56,  33,  25},
    {key::PadMinus,    "BtnpadMinus",    103, 32,  33,  25},
    {key::PadPlus,     "Btnpadequal",    103, 56,  33,  49},
    {key::PadDivide.acts(activateAndSend),   "BtnpadDiv",      39,  32,  33,  25},
    {key::PadMultiply.acts(activateAndSend), "BtnpadMultiply", 71,  32,  33,  25},
    {key::PadDecimal.acts(activateAndSend),  "BtnPaddot",      71,  128, 33,  17},
    {key::EnterPad.acts(activateAndSend),    "BtnEnterPad",    103, 104, 33,  41},
    {key::NumLock.acts(activateAndSend).tagged("NumLock"), "BtnNumLock", 7, 32, 33, 25},
    // The pad's roll turns red before it rolls on a click as well.
    {key::Roll.clickPaints(Paint::Before), "BtnRoll", 78, 3, 59, 17},
    // "ปิด" closes without turning red, also by resting.
    {key::Close.delayPaints(Paint::None),  "BtnClose", 7, 218, 130, 17},
};
// clang-format on

// The title is drawn above the plate, not beneath it. The stepper's label starts 2 pixels
// further left and is wider than the layout's 53: the desktop's sans-serif needs the room,
// and the frame ends 2 pixels past it.
// clang-format off
inline constexpr KeyboardPlan kPlan{
    .title = "FormKNumPad",
    .clientSize = {kClientWidth, kClientHeight},
    .firstPosition = {kFirstX, kFirstY},
    .formColor = color::clSkyBlue,
    .bevelTop = {8, 4, 129, 14},
    .head = "NumPad",
    .headRect = {23, 4, 41, 14},
    .controls = kControls,
    .downTime = {12, 160, 17, 17},
    .panelTime = {36, 160, 17, 17},
    .upTime = {60, 160, 17, 17},
    .delayLabel = "Time Delay",
    .delayLabelRect = {78, 160, 62, 14},
    .modeCaption = "Delay Click Mode",
    .modeRect = {20, 191, 117, 17},
    .modeTextColor = color::clBlack,
    .modeWorksByHover = true,
    .rolledUpHeight = kRolledUpHeight,
    .rolledUpTopFromBottom = kRolledUpTopFromBottom,
    .rolledDownHeight = kRolledDownHeight,
    .rolledDownTopFromBottom = kRolledDownTopFromBottom,
    .background = drawNumPadPlate,
};
// clang-format on

}  // namespace dwell::knumpad
