#pragma once
// The typing keyboard as data: its size and place, its title strip, its stepper, mode box and
// roll geometry, the two key pictures it draws differently, and every button other than the
// 48 character keys: where it sits, how it looks, which hover tag it carries and what a click
// and a delay click do with it.

#include "keyboards/Keys.h"

namespace dwell::ktype {

inline constexpr int kClientWidth = 715;
inline constexpr int kClientHeight = 158;
// Rolled down the panel is 9 pixels taller than its first layout; the frame follows.
inline constexpr int kRolledDownHeight = 167;
inline constexpr int kRolledUpHeight = 20;
inline constexpr int kRolledUpTopFromBottom = 22;
inline constexpr int kRolledDownTopFromBottom = 190;
inline constexpr int kFirstX = 38;
inline constexpr int kFirstY = 398;
inline constexpr int kCharKeysFirstRowY = 27;

// The full keyboard's pictures, except that the comma and full-stop keys show only their
// shifted English legend (the less-than and greater-than signs) beside their Thai ones.
constexpr KeyLegends charKeyLegends(int n)
{
    KeyLegends legends = kCharKeys[n].legends;
    if (n == 44 || n == 45)
        legends.enLower = "";
    return legends;
}

// Bound in this order after the character keys; the order is the order in which the hover
// tag is compared at an activation. Backspace acts on a click as on the full keyboard (red,
// then the key), and the roll button by resting as every other control does (red, then the
// roll).
// clang-format off
//   key                  name             x    y    w   h
inline constexpr KeyControl kControls[] = {
    {key::Space,          "BtnSpc",        445, 132, 65, 20},
    {key::Enter,          "BtnEnter",      445, 59,  65, 70},
    {key::Tab,            "BtnTab",        8,   59,  49, 30},
    {key::Insert,         "BtnInsert",     528, 32,  41, 23},
    {key::Delete,         "BtnDel",        528, 56,  41, 23},
    {key::Home,           "BtnHome",       576, 32,  41, 23},
    {key::End,            "btnEnd",        576, 56,  41, 23},
    {key::PageUp,         "BtnPgup",       528, 80,  41, 23},
    {key::PageDown,       "BtnPgdn",       576, 80,  41, 23},
    {key::Backspace,      "BtnBackspc",    424, 27,  89, 30},
    {key::CapsLock,       "BtnCaplock",    8,   91,  73, 30},
    {key::Shift,          "BtnSHift",      8,   123, 49, 31},
    {key::Ctrl,           "BtnCtrlL",      528, 108, 41, 20},
    {key::Alt,            "BtnALTL",       576, 108, 41, 20},
    {key::Copy,           "BtnCopy",       520, 133, 33, 18},
    {key::Cut,            "BtnCut",        555, 133, 33, 18},
    {key::Paste,          "BtnPate",       589, 133, 33, 18},
    // This keyboard's own layout paints the opener red before it opens on a click as well;
    // the full and the function keyboard paint it on a delay click only.
    {key::WebOpener.clickPaints(Paint::Before), "BtnWWW", 640, 56, 49, 18},
    {key::LanguageByName, "BtnChangeFont", 624, 30,  81, 17},
    {key::Close,          "BtnClose",      624, 88,  81, 17},
    {key::Roll,           "BtnRoll",       648, 2,   59, 17},
};
// clang-format on

// The labels are wider than the layout's 53 and 73: the desktop's sans-serif needs the room
// that the face the layout was drawn for did not.
// clang-format off
inline constexpr KeyboardPlan kPlan{
    .title = "FormKtype",
    .clientSize = {kClientWidth, kClientHeight},
    .firstPosition = {kFirstX, kFirstY},
    .formColor = color::clSkyBlue,
    .bevelTop = {8, 4, 697, 14},
    .head = "Typing Keyboard",
    .headRect = {352, 4, 80, 14},
    .charKeysFirstRowY = kCharKeysFirstRowY,
    .charKeyLegends = charKeyLegends,
    .controls = kControls,
    .downTime = {624, 104, 17, 17},
    .panelTime = {656, 104, 21, 17},
    .upTime = {688, 104, 17, 17},
    .delayLabel = "Time Delay",
    .delayLabelRect = {637, 120, 64, 14},
    .modeCaption = "Delay Click",
    .modeRect = {624, 135, 84, 17},
    .modeTextColor = color::clBlack,
    .modeWorksByHover = false,
    .rolledUpHeight = kRolledUpHeight,
    .rolledUpTopFromBottom = kRolledUpTopFromBottom,
    .rolledDownHeight = kRolledDownHeight,
    .rolledDownTopFromBottom = kRolledDownTopFromBottom,
};
// clang-format on

}  // namespace dwell::ktype
