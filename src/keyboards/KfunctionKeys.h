#pragma once
// The function keyboard as data: its size and place, its title strip, its stepper, mode box
// and roll geometry, its red labels, and every button: where it sits, how it looks, which
// hover tag it carries and what a click and a delay click do with it. It has no character
// keys.

#include "keyboards/KeyboardPanel.h"

namespace dwell::kfunction {

inline constexpr int kClientWidth = 796;
inline constexpr int kClientHeight = 110;
inline constexpr int kRolledUpHeight = 20;
inline constexpr int kRolledUpTopFromBottom = 45;
inline constexpr int kRolledDownTopFromBottom = 135;
inline constexpr int kFirstX = -1;
inline constexpr int kFirstY = 462;

// Up and Dn move both channels by this many percent.
inline constexpr int kVolumeStep = 5;

// The two questions, asked in an information box with OK and Cancel.
inline constexpr const char* kQuestionCaption = "Information";
inline constexpr const char* kShutdownQuestion = "ShutDown: Are you sure?";
inline constexpr const char* kRestartQuestion = "Reboot: Are you sure?";

// Shut down and Restart: the question, what OK asks the system for, and how the error box
// begins when the system does not do it ("Cannot shut down: <why>.").
struct EndOfSession {
    const char* question;
    unsigned flags;
    const char* failure;
};
inline constexpr EndOfSession kShutdown{kShutdownQuestion, EWX_SHUTDOWN, "Cannot shut down"};
inline constexpr EndOfSession kRestart{kRestartQuestion, EWX_REBOOT, "Cannot restart"};

// The volume box while the level is unknown: before the first read, and when a read fails.
inline constexpr const char* kVolumeUnknown = "--";
// The CD door's error box when the drive gave no answer in time (" within 10 seconds." follows).
inline constexpr const char* kCdDoorSilent = "The CD drive did not answer";

// The panel's own actions, next to the table that names them (Kfunction.cpp).
void volumeUp(KeyboardPanel&, const KeyControl&, ShapeButton&);
void volumeDown(KeyboardPanel&, const KeyControl&, ShapeButton&);
void openCd(KeyboardPanel&, const KeyControl&, ShapeButton&);
void closeCd(KeyboardPanel&, const KeyControl&, ShapeButton&);
void shutdown(KeyboardPanel&, const KeyControl&, ShapeButton&);  // asks first
void restart(KeyboardPanel&, const KeyControl&, ShapeButton&);   // asks first

// Bound in this order; the order is the order in which the hover tag is compared at an
// activation. The stepper's two tags follow these.
namespace detail {
using S = ShapeButton;
using namespace keyaction;
using enum FocusReturn;
using enum Paint;
inline constexpr auto RR = S::RoundRect, EL = S::Ellipse, RE = S::Rectangle;
inline constexpr auto HI = S::Highlight, RA = S::Raised;
inline constexpr TColor Red = color::clRed, Navy = color::clNavy, Lime = color::clLime,
                        Teal = color::clTeal, Sky = color::clSkyBlue, Info = color::clInfoBk,
                        Face = color::clBtnFace, Aqua = color::clAqua;

// clang-format off
//   name            x    y   w   h   caption       rest  shp sh  tag          action      codekeys                   focus     click   actingdelay
inline constexpr KeyControl kControls[] = {
    {"BtnRoll",      731, 2,  59, 17, "RollDown",   Face, RE, HI, "Roll",      roll,       0, nullptr,                NoReturn, None,   Red,  Before},
    {"BtnWWW",       404, 89, 65, 18, "WWW",        Sky,  RR, RA, "www",       webOpener,  0, nullptr,                NoReturn, None,   Red,  Before},
    {"BtnClose",     728, 53, 57, 22, "ปิด",        Aqua, RR, HI, "Close",     close,      0, nullptr,                NoReturn, None,   Red,  None},
    {"BtnUpV",       256, 67, 25, 18, "Up",         Sky,  RR, RA, "UpV",       volumeUp,   0, nullptr,                NoReturn, Before, Red,  Before},
    {"BtnDownV",     256, 86, 25, 18, "Dn",         Sky,  RR, RA, "DownV",     volumeDown, 0, nullptr,                NoReturn, Before, Red,  Before},
    // The door opens before its button turns red on a delay click; it closes after.
    {"BtnOpenCD",    192, 67, 41, 18, "Open",       Sky,  RR, RA, "OpenCD",    openCd,     0, nullptr,                NoReturn, None,   Red,  After},
    {"BtnCloseCD",   192, 86, 41, 19, "Close",      Sky,  RR, RA, "CloseCD",   closeCd,    0, nullptr,                NoReturn, None,   Red,  Before},
    {"BtnCopy",      352, 51, 41, 18, "Copy",       Sky,  RR, RA, "copy",      keys,       0, namedkey::Copy,         Return,   None,   Red,  Before},
    {"BtnCut",       352, 70, 41, 18, "Cut",        Sky,  RR, RA, "cut",       keys,       0, namedkey::Cut,          Return,   None,   Red,  Before},
    {"BtnPate",      352, 89, 41, 18, "Pate",       Sky,  RR, RA, "pate",      keys,       0, namedkey::Paste,        Return,   None,   Red,  Before},
    {"BtnStartmenu", 8,   77, 65, 24, "Start Menu", Lime, RR, HI, "startmenu", startMenu,  0, nullptr,                NoReturn, None,   Red,  Before},
    {"BtnShutdown",  96,  67, 65, 18, "Shut down",  Info, RR, HI, "shutdown",  shutdown,   0, nullptr,                NoReturn, Before, Red,  Before},
    {"BtnRestart",   96,  86, 65, 18, "Restart",    Info, RR, HI, "restart",   restart,    0, nullptr,                NoReturn, Before, Red,  Before},
    {"BtnUp",        512, 53, 33, 25, "",           Info, RR, HI, "UP",        keys,       0, namedkey::Up,           Return,   Before, Red,  Before, nullptr, Glyph::ArrowUp},
    {"BtnDown",      512, 77, 33, 25, "",           Info, RR, HI, "DOWN",      keys,       0, namedkey::Down,         Return,   Before, Red,  Before, nullptr, Glyph::ArrowDown},
    {"BtnRight",     544, 77, 33, 25, "",           Info, RR, HI, "RIGHT",     keys,       0, namedkey::Right,        Return,   Before, Red,  Before, nullptr, Glyph::ArrowRight},
    {"BtnLeft",      480, 77, 33, 25, "",           Info, RR, HI, "LEFT",      keys,       0, namedkey::Left,         Return,   Before, Red,  Before, nullptr, Glyph::ArrowLeft},
    {"btnF1",        56,  23, 29, 22, "F1",         Lime, EL, RA, "F1",        keys,       0, namedkey::F1,           Return,   Before, Red,  Before},
    {"BtnF2",        88,  23, 29, 22, "F2",         Lime, EL, RA, "F2",        keys,       0, namedkey::F2,           Return,   Before, Red,  Before},
    {"BtnF3",        121, 23, 29, 22, "F3",         Lime, EL, RA, "F3",        keys,       0, namedkey::F3,           Return,   Before, Red,  Before},
    {"BtnF4",        156, 23, 29, 22, "F4",         Lime, EL, RA, "F4",        keys,       0, namedkey::F4,           Return,   Before, Red,  Before},
    {"BtnF5",        192, 23, 26, 22, "F5",         Lime, EL, RA, "F5",        keys,       0, namedkey::F5,           Return,   Before, Red,  Before},
    {"BtnF6",        224, 23, 29, 22, "F6",         Lime, EL, RA, "F6",        keys,       0, namedkey::F6,           Return,   Before, Red,  Before},
    {"BtnF7",        259, 23, 29, 22, "F7",         Lime, EL, RA, "F7",        keys,       0, namedkey::F7,           Return,   Before, Red,  Before},
    {"BtnF8",        294, 23, 29, 22, "F8",         Lime, EL, RA, "F8",        keys,       0, namedkey::F8,           Return,   Before, Red,  Before},
    {"BtnF9",        327, 23, 29, 22, "F9",         Lime, EL, RA, "F9",        keys,       0, namedkey::F9,           Return,   Before, Red,  Before},
    {"BtnF10",       362, 23, 29, 22, "F10",        Lime, EL, RA, "F10",       keys,       0, namedkey::F10,          Return,   Before, Red,  Before},
    {"BtnF11",       397, 23, 29, 22, "F11",        Lime, EL, RA, "F11",       keys,       0, namedkey::F11,          Return,   Before, Red,  Before},
    {"BtnF12",       432, 23, 29, 22, "F12",        Lime, EL, RA, "F12",       keys,       0, namedkey::F12,          Return,   Before, Red,  Before},
    {"BtnESC",       8,   22, 33, 23, "Esc",        Red,  RR, HI, "ESC",       keys,       0, namedkey::Esc,          NoReturn, Before, Navy, Before},
    // Enter is sent before its button turns red on a click.
    {"BtnEnter",     584, 80, 88, 20, "Enter",      Teal, RR, HI, "Enter",     keys,       0, namedkey::Enter,        Return,   After,  Red,  Before},
    // A click sends these keys too, as it does the function keys and arrows beside them.
    {"BtnPrtsc",     488, 24, 41, 23, "PrtScn",     Lime, RR, HI, "PrtScn",    keys,       0, namedkey::PrintScreen,  Return,   Before, Red,  Before, "Print Screen"},
    {"BtnInsert",    584, 24, 41, 23, "Insert",     Lime, RR, HI, "Insert",    keys,       0, namedkey::Insert,       Return,   Before, Red,  Before},
    {"BtnDel",       584, 53, 41, 23, "Delete",     Lime, RR, HI, "Delete",    keys,       0, namedkey::Delete,       Return,   Before, Red,  Before},
    {"BtnScroll",    536, 24, 41, 23, "Scroll",     Lime, RR, HI, "Scroll",    keys,       0, namedkey::ScrollLock,   Return,   Before, Red,  Before, "Scroll Lock"},
    {"BtnHome",      632, 24, 41, 23, "Home",       Lime, RR, HI, "Home",      keys,       0, namedkey::Home,         Return,   Before, Red,  Before},
    {"btnEnd",       632, 53, 41, 23, "End",        Lime, RR, HI, "End",       keys,       0, namedkey::End,          Return,   Before, Red,  Before},
    {"BtnPgup",      680, 24, 41, 23, "PgUp",       Lime, RR, HI, "PgUp",      keys,       0, namedkey::PageUp,       Return,   Before, Red,  Before},
    {"BtnPgdn",      680, 53, 41, 23, "PgDn",       Lime, RR, HI, "PgDn",      keys,       0, namedkey::PageDown,     Return,   Before, Red,  Before},
};

// "EDIT" is written downwards beside the clipboard buttons.
inline constexpr PanelLabel kLabels[] = {
    {"Label3", 88,  49, "ShutDown Mode", Red},
    {"Label1", 190, 49, "CD ROM",        Red},
    {"Label4", 262, 49, "VOLUME",        Red},
    {"Label5", 334, 49, "E",             Red},
    {"Label6", 334, 63, "D",             Red},
    {"Label7", 336, 76, "I",             Red},
    {"Label8", 334, 89, "T",             Red},
};
// clang-format on
}  // namespace detail

inline constexpr const auto& kControls = detail::kControls;
inline constexpr const auto& kLabels = detail::kLabels;

// The level box that shows the left volume: yellow, red text, sunken.
inline constexpr QRect kPanelVolume{288, 67, 25, 35};

// clang-format off
inline constexpr KeyboardPlan kPlan{
    "FormKfunction", {kClientWidth, kClientHeight}, {kFirstX, kFirstY}, color::clInfoBk,
    {5, 4, 777, 14}, "FUNCTION KEYBOARD", {352, 4, 117, 14},
    0, nullptr, kControls,
    {408, 51, 17, 17}, {428, 51, 17, 17}, {448, 51, 17, 17}, "Time Delay", {408, 67, 62, 14},
    // The mode box; 105 wide at 680 cuts "Delay Click Mode" in a sans-serif face.
    "Delay Click Mode", {676, 83, 116, 17}, color::clBlack, false,
    kRolledUpHeight, kRolledUpTopFromBottom, kClientHeight, kRolledDownTopFromBottom,
    kLabels, color::clRed,
};
// clang-format on

}  // namespace dwell::kfunction
