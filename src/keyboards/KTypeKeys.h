#pragma once
// The typing keyboard as data: its size and place, its title strip, its stepper, mode box and
// roll geometry, the two key pictures it draws differently, and every button other than the
// 48 character keys: where it sits, how it looks, which hover tag it carries and what a click
// and a delay click do with it.

#include "keyboards/KeyboardPanel.h"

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
// tag is compared at an activation.
namespace detail {
using S = ShapeButton;
using namespace keyaction;
using enum FocusReturn;
using enum Paint;
inline constexpr auto RR = S::RoundRect, RE = S::Rectangle;
inline constexpr auto HI = S::Highlight, RA = S::Raised;
inline constexpr TColor Red = color::clRed, Lime = color::clLime, Teal = color::clTeal,
                        Sky = color::clSkyBlue, Info = color::clInfoBk, Face = color::clBtnFace,
                        Aqua = color::clAqua;

// Backspace acts on a click as on the full keyboard (red, then the key), and the roll
// button by resting as every other control does (red, then the roll).
// clang-format off
//   name              x    y    w    h   caption      rest  shp sh  tag          action          code keys               focus     click   acting delay
inline constexpr KeyControl kControls[] = {
    {"BtnSpc",         445, 132, 65,  20, "Space Bar", Info, RR, HI, "SPCBAR",    scan,           57, nullptr,            Return,   None,   Red,   Before},
    {"BtnEnter",       445, 59,  65,  70, "Enter",     Teal, RR, HI, "Enter",     keys,           0,  namedkey::Enter,    Return,   Before, Red,   Before},
    {"BtnTab",         8,   59,  49,  30, "TAB",       Lime, RR, HI, "Tab",       keys,           0,  namedkey::Tab,      Return,   Before, Red,   Before},
    {"BtnInsert",      528, 32,  41,  23, "Insert",    Lime, RR, HI, "Insert",    keys,           0,  namedkey::Insert,   Return,   Before, Red,   Before},
    {"BtnDel",         528, 56,  41,  23, "Delete",    Lime, RR, HI, "Delete",    keys,           0,  namedkey::Delete,   Return,   Before, Red,   Before},
    {"BtnHome",        576, 32,  41,  23, "Home",      Lime, RR, HI, "Home",      keys,           0,  namedkey::Home,     Return,   Before, Red,   Before},
    {"btnEnd",         576, 56,  41,  23, "End",       Lime, RR, HI, "End",       keys,           0,  namedkey::End,      Return,   Before, Red,   Before},
    {"BtnPgup",        528, 80,  41,  23, "PgUp",      Lime, RR, HI, "PgUp",      keys,           0,  namedkey::PageUp,   Return,   Before, Red,   Before},
    {"BtnPgdn",        576, 80,  41,  23, "PgDn",      Lime, RR, HI, "PgDn",      keys,           0,  namedkey::PageDown, Return,   Before, Red,   Before},
    {"BtnBackspc",     424, 27,  89,  30, "Backspace", Lime, RR, HI, "Backspace", scan,           14, nullptr,            Return,   Before, Red,   Before},
    {"BtnCaplock",     8,   91,  73,  30, "Caplock",   Lime, RR, HI, "CAPSLOCK",  caps,           0,  nullptr,            NoReturn, None,   Red,   None},
    {"BtnSHift",       8,   123, 49,  31, "Shift",     Lime, RR, HI, "shift",     shift,          0,  nullptr,            NoReturn, None,   Red,   None},
    {"BtnCtrlL",       528, 108, 41,  20, "Ctrl",      Lime, RR, HI, "ctrl",      ctrl,           0,  nullptr,            NoReturn, None,   Red,   None},
    {"BtnALTL",        576, 108, 41,  20, "Alt",       Lime, RR, HI, "alt",       alt,            0,  nullptr,            NoReturn, None,   Red,   None},
    {"BtnCopy",        520, 133, 33,  18, "Copy",      Sky,  RR, RA, "copy",      keys,           0,  namedkey::Copy,     Return,   None,   Red,   Before},
    {"BtnCut",         555, 133, 33,  18, "Cut",       Sky,  RR, RA, "cut",       keys,           0,  namedkey::Cut,      Return,   None,   Red,   Before},
    {"BtnPate",        589, 133, 33,  18, "Pate",      Sky,  RR, RA, "pate",      keys,           0,  namedkey::Paste,    Return,   None,   Red,   Before},
    {"BtnWWW",         640, 56,  49,  18, "WWW",       Sky,  RR, RA, "www",       webOpener,      0,  nullptr,            NoReturn, Before, Red,   Before},
    {"BtnChangeFont",  624, 30,  81,  17, "EN/TH",     Sky,  RR, HI, "font",      languageByName, 0,  nullptr,            NoReturn, Before, Red,   Before},
    {"BtnClose",       624, 88,  81,  17, "ปิด",       Aqua, RR, HI, "Close",     close,          0,  nullptr,            NoReturn, None,   Red,   Before},
    {"BtnRoll",        648, 2,   59,  17, "RollDown",  Face, RE, HI, "Roll",      roll,           0,  nullptr,            NoReturn, None,   Red,   Before},
};
// clang-format on
}  // namespace detail

inline constexpr const auto& kControls = detail::kControls;

// The labels are wider than the layout's 53 and 73: the desktop's sans-serif needs the room
// that the face the layout was drawn for did not.
// clang-format off
inline constexpr KeyboardPlan kPlan{
    "FormKtype", {kClientWidth, kClientHeight}, {kFirstX, kFirstY}, color::clSkyBlue,
    {8, 4, 697, 14}, "Typing Keyboard", {352, 4, 80, 14},
    kCharKeysFirstRowY, charKeyLegends, kControls,
    {624, 104, 17, 17}, {656, 104, 21, 17}, {688, 104, 17, 17}, "Time Delay", {637, 120, 64, 14},
    "Delay Click", {624, 135, 84, 17}, color::clBlack, false,
    kRolledUpHeight, kRolledUpTopFromBottom, kRolledDownHeight, kRolledDownTopFromBottom,
};
// clang-format on

}  // namespace dwell::ktype
