#pragma once
// The full keyboard as data: its size and place, its title strip, its stepper, mode box and
// roll geometry, and every button other than the 48 character keys: where it sits, how it
// looks, which hover tag it carries and what a click and a delay click do with it.

#include "keyboards/Keys.h"

namespace dwell::kfull {

inline constexpr int kClientWidth = 791;
inline constexpr int kClientHeight = 208;
inline constexpr int kRolledDownHeight = 217;
inline constexpr int kRolledUpHeight = 20;
inline constexpr int kRolledUpTopFromBottom = 45;
inline constexpr int kRolledDownTopFromBottom = 207;
inline constexpr int kFirstX = -2;
inline constexpr int kFirstY = 364;
inline constexpr int kCharKeysFirstRowY = 51;

// Bound in this order after the character keys; the order is the order in which the hover
// tag is compared at an activation.
// clang-format off
//   key                name              x    y    w    h
inline constexpr KeyControl kControls[] = {
    {key::Space,       "BtnSpc",         160, 184, 217, 20},
    {key::Backspace,   "BtnBackspc",     424, 51,  89,  30},
    {key::Enter,       "BtnEnter",       448, 83,  65,  94},
    {key::EnterPad,    "BtnEnterPad",    744, 120, 33,  41},
    {key::Tab,         "BtnTab",         8,   83,  49,  30},
    {key::Esc,         "BtnESC",         8,   22,  33,  23},
    {key::F1,          "btnF1",          88,  23,  29,  22},
    {key::F2,          "BtnF2",          120, 23,  29,  22},
    {key::F3,          "BtnF3",          153, 23,  29,  22},
    {key::F4,          "BtnF4",          188, 23,  29,  22},
    {key::F5,          "BtnF5",          237, 23,  29,  22},
    {key::F6,          "BtnF6",          272, 23,  29,  22},
    {key::F7,          "BtnF7",          307, 23,  29,  22},
    {key::F8,          "BtnF8",          342, 23,  29,  22},
    {key::F9,          "BtnF9",          383, 23,  29,  22},
    {key::F10,         "BtnF10",         418, 23,  29,  22},
    {key::F11,         "BtnF11",         453, 23,  29,  22},
    {key::F12,         "BtnF12",         488, 23,  29,  22},
    {key::PrintScreen, "BtnPrtsc",       528, 48,  41,  23},
    {key::ScrollLock,  "BtnScroll",      584, 48,  41,  23},
    {key::Insert,      "BtnInsert",      528, 72,  41,  23},
    {key::Delete,      "BtnDel",         528, 96,  41,  23},
    {key::Home,        "BtnHome",        584, 72,  41,  23},
    {key::End,         "btnEnd",         584, 96,  41,  23},
    {key::PageUp,      "BtnPgup",        528, 120, 41,  23},
    {key::PageDown,    "BtnPgdn",        584, 120, 41,  23},
    {key::Up,          "BtnUp",          560, 152, 33,  25},
    {key::Down,        "BtnDown",        560, 176, 33,  25},
    {key::Left,        "BtnLeft",        528, 176, 33,  25},
    {key::Right,       "BtnRight",       592, 176, 33,  25},
    {key::NumLock,     "BtnNumLock",     648, 48,  33,  25},
    {key::PadDigit(0), "Btnpad0",        648, 144, 65,  17},
    {key::PadDigit(1), "Btnpad1",        648, 120, 33,  25},
    {key::PadDigit(2), "Btnpad2",        680, 120, 33,  25},
    {key::PadDigit(3), "Btnpad3",        712, 120, 33,  25},
    {key::PadDigit(4), "Btnpad4",        648, 96,  33,  25},
    {key::PadDigit(5), "Btnpad5",        680, 96,  33,  25},
    {key::PadDigit(6), "Btnpad6",        712, 96,  33,  25},
    {key::PadDigit(7), "Btnpad7",        648, 72,  33,  25},
    {key::PadDigit(8), "Btnpad8",        680, 72,  33,  25},
    {key::PadDigit(9), "Btnpad9",        712, 72,  33,  25},
    {key::PadDivide,   "BtnpadDiv",      680, 48,  33,  25},
    {key::PadMultiply, "BtnpadMultiply", 712, 48,  33,  25},
    {key::PadMinus,    "BtnpadMinus",    744, 48,  33,  25},
    {key::PadPlus,     "Btnpadequal",    744, 72,  33,  49},
    {key::PadDecimal,  "BtnPaddot",      712, 144, 33,  17},
    {key::CapsLock,    "BtnCaplock",     8,   115, 73,  30},
    {key::Shift,       "BtnSHift",       8,   147, 49,  31},
    {key::Ctrl,        "BtnCtrlL",       8,   184, 49,  20},
    {key::Ctrl,        "BtnCtrlR",       464, 184, 49,  20},
    {key::Alt,         "BtnALTL",        120, 184, 41,  20},
    {key::Alt,         "BtnaltR",        376, 184, 41,  20},
    {key::StartMenu,   "BtnStartmenu",   56,  184, 65,  20},
    {key::Copy,        "BtnCopy",        528, 25,  33,  18},
    {key::Cut,         "BtnCut",         563, 25,  33,  18},
    {key::Paste,       "BtnPate",        597, 25,  33,  18},
    {key::LanguageNext, "BtnChangeFont", 43,  22,  41,  23},
    {key::WebOpener,   "BtnWWW",         418, 185, 45,  18},
    {key::Roll,        "BtnRoll",        728, 2,   59,  17},
    {key::Close,       "BtnClose",       680, 168, 57,  17},
};
// clang-format on

// clang-format off
inline constexpr KeyboardPlan kPlan{
    .title = "FormKeyFull",
    .clientSize = {kClientWidth, kClientHeight},
    .firstPosition = {kFirstX, kFirstY},
    .formColor = color::clSkyBlue,
    .bevelTop = {8, 4, 777, 14},
    .head = "NORMAL KEYBOARD",
    // 108 wide cuts the title's first and last letters in a sans-serif.
    .headRect = {352, 4, 108, 14},
    .charKeysFirstRowY = kCharKeysFirstRowY,
    .controls = kControls,
    .downTime = {648, 24, 17, 17},
    .panelTime = {668, 24, 17, 17},
    .upTime = {688, 24, 17, 17},
    .delayLabel = "Delay Time",
    // 53 wide cuts "Delay Time" in a sans-serif face.
    .delayLabelRect = {712, 24, 73, 14},
    .modeCaption = "Delay Click Mode",
    .modeRect = {656, 184, 129, 17},
    .modeTextColor = color::clRed,
    .modeWorksByHover = true,
    .rolledUpHeight = kRolledUpHeight,
    .rolledUpTopFromBottom = kRolledUpTopFromBottom,
    .rolledDownHeight = kRolledDownHeight,
    .rolledDownTopFromBottom = kRolledDownTopFromBottom,
};
// clang-format on

}  // namespace dwell::kfull
