#pragma once
// The full keyboard as data: its size and place, its title strip, its stepper, mode box and
// roll geometry, and every button other than the 48 character keys: where it sits, how it
// looks, which hover tag it carries and what a click and a delay click do with it.

#include "keyboards/KeyboardPanel.h"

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
namespace detail {
using S = ShapeButton;
using namespace keyaction;
using enum FocusReturn;
using enum Paint;
inline constexpr auto RR = S::RoundRect, EL = S::Ellipse, RE = S::Rectangle;
inline constexpr auto HI = S::Highlight, RA = S::Raised;
inline constexpr TColor Red = color::clRed, Navy = color::clNavy, Lime = color::clLime,
                        White = color::clWhite, Teal = color::clTeal, Sky = color::clSkyBlue,
                        Info = color::clInfoBk, Face = color::clBtnFace, Aqua = color::clAqua;

//   name              x    y    w    h   caption       rest   shp sh  tag          action        codekeys                      focus        click   actingdelay
inline constexpr KeyControl kControls[] = {
    {"BtnSpc",         160, 184, 217, 20, "Space Bar",  Info,  RR, HI, "SPCBAR",    scan,         57, nullptr,                  Return,      None,   Red,  Before},
    {"BtnBackspc",     424, 51,  89,  30, "Backspace",  Lime,  RR, HI, "Backspace", scan,         14, nullptr,                  Return,      Before, Red,  Before},
    {"BtnEnter",       448, 83,  65,  94, "Enter",      Teal,  RR, HI, "Enter",     keys,         0,  namedkey::Enter,          Return,      Before, Red,  Before},
    {"BtnEnterPad",    744, 120, 33,  41, "Enter",      Teal,  EL, HI, "EnterPad",  keys,         0,  namedkey::Enter,          Return,      Before, Red,  Before},
    {"BtnTab",         8,   83,  49,  30, "TAB",        Lime,  RR, HI, "Tab",       keys,         0,  namedkey::Tab,            Return,      Before, Red,  Before},
    {"BtnESC",         8,   22,  33,  23, "Esc",        Red,   RR, HI, "ESC",       keys,         0,  namedkey::Esc,            NoReturn,    Before, Navy, Before},
    {"btnF1",          88,  23,  29,  22, "F1",         Lime,  EL, RA, "F1",        keys,         0,  namedkey::F1,             Return,      Before, Red,  Before},
    {"BtnF2",          120, 23,  29,  22, "F2",         Lime,  EL, RA, "F2",        keys,         0,  namedkey::F2,             Return,      Before, Red,  Before},
    {"BtnF3",          153, 23,  29,  22, "F3",         Lime,  EL, RA, "F3",        keys,         0,  namedkey::F3,             Return,      Before, Red,  Before},
    {"BtnF4",          188, 23,  29,  22, "F4",         Lime,  EL, RA, "F4",        keys,         0,  namedkey::F4,             Return,      Before, Red,  Before},
    {"BtnF5",          237, 23,  29,  22, "F5",         Lime,  EL, RA, "F5",        keys,         0,  namedkey::F5,             Return,      Before, Red,  Before},
    {"BtnF6",          272, 23,  29,  22, "F6",         Lime,  EL, RA, "F6",        keys,         0,  namedkey::F6,             Return,      Before, Red,  Before},
    {"BtnF7",          307, 23,  29,  22, "F7",         Lime,  EL, RA, "F7",        keys,         0,  namedkey::F7,             Return,      Before, Red,  Before},
    {"BtnF8",          342, 23,  29,  22, "F8",         Lime,  EL, RA, "F8",        keys,         0,  namedkey::F8,             Return,      Before, Red,  Before},
    {"BtnF9",          383, 23,  29,  22, "F9",         Lime,  EL, RA, "F9",        keys,         0,  namedkey::F9,             Return,      Before, Red,  Before},
    {"BtnF10",         418, 23,  29,  22, "F10",        Lime,  EL, RA, "F10",       keys,         0,  namedkey::F10,            Return,      Before, Red,  Before},
    {"BtnF11",         453, 23,  29,  22, "F11",        Lime,  EL, RA, "F11",       keys,         0,  namedkey::F11,            Return,      Before, Red,  Before},
    {"BtnF12",         488, 23,  29,  22, "F12",        Lime,  EL, RA, "F12",       keys,         0,  namedkey::F12,            Return,      Before, Red,  Before},
    {"BtnPrtsc",       528, 48,  41,  23, "PrtScn",     Lime,  RR, HI, "PrtScn",    keys,         0,  namedkey::PrintScreen,    NoReturn,    Before, Red,  Before, "Print Screen"},
    {"BtnScroll",      584, 48,  41,  23, "Scroll",     Lime,  RR, HI, "Scroll",    keys,         0,  namedkey::ScrollLock,     Return,      Before, Red,  Before, "Scroll Lock"},
    {"BtnInsert",      528, 72,  41,  23, "Insert",     Lime,  RR, HI, "Insert",    keys,         0,  namedkey::Insert,         Return,      Before, Red,  Before},
    {"BtnDel",         528, 96,  41,  23, "Delete",     Lime,  RR, HI, "Delete",    keys,         0,  namedkey::Delete,         Return,      Before, Red,  Before},
    {"BtnHome",        584, 72,  41,  23, "Home",       Lime,  RR, HI, "Home",      keys,         0,  namedkey::Home,           Return,      Before, Red,  Before},
    {"btnEnd",         584, 96,  41,  23, "End",        Lime,  RR, HI, "End",       keys,         0,  namedkey::End,            Return,      Before, Red,  Before},
    {"BtnPgup",        528, 120, 41,  23, "PgUp",       Lime,  RR, HI, "PgUp",      keys,         0,  namedkey::PageUp,         Return,      Before, Red,  Before},
    {"BtnPgdn",        584, 120, 41,  23, "PgDn",       Lime,  RR, HI, "PgDn",      keys,         0,  namedkey::PageDown,       Return,      Before, Red,  Before},
    {"BtnUp",          560, 152, 33,  25, "",           Info,  RR, HI, "UP",        keys,         0,  namedkey::Up,             Return,      Before, Red,  Before, nullptr, Glyph::ArrowUp},
    {"BtnDown",        560, 176, 33,  25, "",           Info,  RR, HI, "DOWN",      keys,         0,  namedkey::Down,           Return,      Before, Red,  Before, nullptr, Glyph::ArrowDown},
    {"BtnLeft",        528, 176, 33,  25, "",           Info,  RR, HI, "LEFT",      keys,         0,  namedkey::Left,           Return,      Before, Red,  Before, nullptr, Glyph::ArrowLeft},
    {"BtnRight",       592, 176, 33,  25, "",           Info,  RR, HI, "RIGHT",     keys,         0,  namedkey::Right,          Return,      Before, Red,  Before, nullptr, Glyph::ArrowRight},
    {"BtnNumLock",     648, 48,  33,  25, "Num",        Lime,  EL, HI, "Num",       keys,         0,  namedkey::NumLock,        NoReturn,    Before, Red,  Before, "Num Lock"},
    {"Btnpad0",        648, 144, 65,  17, "0",          White, EL, HI, "p0",        digit,        0,  nullptr,                  Return,      Before, Red,  Before},
    {"Btnpad1",        648, 120, 33,  25, "1",          White, EL, HI, "p1",        digit,        1,  nullptr,                  Return,      Before, Red,  Before},
    {"Btnpad2",        680, 120, 33,  25, "2",          White, EL, HI, "p2",        digit,        2,  nullptr,                  Return,      Before, Red,  Before},
    {"Btnpad3",        712, 120, 33,  25, "3",          White, EL, HI, "p3",        digit,        3,  nullptr,                  Return,      Before, Red,  Before},
    {"Btnpad4",        648, 96,  33,  25, "4",          White, EL, HI, "p4",        digit,        4,  nullptr,                  Return,      Before, Red,  Before},
    {"Btnpad5",        680, 96,  33,  25, "5",          White, EL, HI, "p5",        digit,        5,  nullptr,                  Return,      Before, Red,  Before},
    {"Btnpad6",        712, 96,  33,  25, "6",          White, EL, HI, "p6",        digit,        6,  nullptr,                  Return,      Before, Red,  Before},
    {"Btnpad7",        648, 72,  33,  25, "7",          White, EL, HI, "p7",        digit,        7,  nullptr,                  Return,      Before, Red,  Before},
    {"Btnpad8",        680, 72,  33,  25, "8",          White, EL, HI, "p8",        digit,        8,  nullptr,                  Return,      Before, Red,  Before},
    {"Btnpad9",        712, 72,  33,  25, "9",          White, EL, HI, "p9",        digit,        9,  nullptr,                  Return,      Before, Red,  Before},
    {"BtnpadDiv",      680, 48,  33,  25, "/",          White, EL, HI, "pDiv",      keys,         0,  namedkey::KeypadDivide,   Return,      Before, Red,  Before},
    {"BtnpadMultiply", 712, 48,  33,  25, "*",          White, EL, HI, "pMultiply", keys,         0,  namedkey::KeypadMultiply, Return,      Before, Red,  Before},
    {"BtnpadMinus",    744, 48,  33,  25, "-",          White, EL, HI, "pMinus",    scan,         74, nullptr,                  Return,      Before, Red,  Before},
    {"Btnpadequal",    744, 72,  33,  49, "+",          White, EL, HI, "pEqual",    scan,         78, nullptr,                  Return,      Before, Red,  Before},
    {"BtnPaddot",      712, 144, 33,  17, ".",          White, EL, HI, "pDot",      keys,         0,  namedkey::KeypadDecimal,  Return,      Before, Red,  Before},
    {"BtnCaplock",     8,   115, 73,  30, "Caplock",    Lime,  RR, HI, "CAPSLOCK",  caps,         0,  nullptr,                  NoReturn,    None,   Red,  None},
    {"BtnSHift",       8,   147, 49,  31, "Shift",      Lime,  RR, HI, "shift",     shift,        0,  nullptr,                  NoReturn,    None,   Red,  None},
    {"BtnCtrlL",       8,   184, 49,  20, "Ctrl",       Lime,  RR, HI, "ctrl",      ctrl,         0,  nullptr,                  NoReturn,    None,   Red,  None},
    {"BtnCtrlR",       464, 184, 49,  20, "Ctrl",       Lime,  RR, HI, "ctrl",      ctrl,         0,  nullptr,                  NoReturn,    None,   Red,  None},
    {"BtnALTL",        120, 184, 41,  20, "Alt",        Lime,  RR, HI, "alt",       alt,          0,  nullptr,                  NoReturn,    None,   Red,  None},
    {"BtnaltR",        376, 184, 41,  20, "Alt",        Lime,  RR, HI, "alt",       alt,          0,  nullptr,                  NoReturn,    None,   Red,  None},
    {"BtnStartmenu",   56,  184, 65,  20, "Start Menu", Lime,  RR, HI, "startmenu", startMenu,    0,  nullptr,                  NoReturn,    None,   Red,  Before},
    {"BtnCopy",        528, 25,  33,  18, "Copy",       Sky,   RR, RA, "copy",      keys,         0,  namedkey::Copy,           Return,      None,   Red,  Before},
    {"BtnCut",         563, 25,  33,  18, "Cut",        Sky,   RR, RA, "cut",       keys,         0,  namedkey::Cut,            Return,      None,   Red,  Before},
    {"BtnPate",        597, 25,  33,  18, "Pate",       Sky,   RR, RA, "pate",      keys,         0,  namedkey::Paste,          Return,      None,   Red,  Before},
    {"BtnChangeFont",  43,  22,  41,  23, "EN/TH",      Sky,   RR, HI, "font",      languageNext, 0,  nullptr,                  ReturnTwice, Before, Red,  Before},
    {"BtnWWW",         418, 185, 45,  18, "WWW",        Sky,   RR, RA, "www",       webOpener,    0,  nullptr,                  NoReturn,    None,   Red,  Before},
    {"BtnRoll",        728, 2,   59,  17, "RollDown",   Face,  RE, HI, "Roll",      roll,         0,  nullptr,                  NoReturn,    None,   Red,  Before},
    {"BtnClose",       680, 168, 57,  17, "ปิด",        Aqua,  RR, HI, "Close",     close,        0,  nullptr,                  NoReturn,    None,   Red,  Before},
};
}  // namespace detail

inline constexpr const auto& kControls = detail::kControls;

inline constexpr KeyboardPlan kPlan{
    "FormKeyFull", {kClientWidth, kClientHeight}, {kFirstX, kFirstY}, color::clSkyBlue,
    // The title strip; 108 wide cuts the title's first and last letters in a sans-serif.
    {8, 4, 777, 14}, "NORMAL KEYBOARD", {352, 4, 108, 14},
    kCharKeysFirstRowY, nullptr, kControls,
    // The stepper; 53 wide cuts "Delay Time" in a sans-serif face.
    {648, 24, 17, 17}, {668, 24, 17, 17}, {688, 24, 17, 17}, "Delay Time", {712, 24, 73, 14},
    "Delay Click Mode", {656, 184, 129, 17}, color::clRed, true,
    kRolledUpHeight, kRolledUpTopFromBottom, kRolledDownHeight, kRolledDownTopFromBottom,
};

}  // namespace dwell::kfull
