#pragma once
// The full keyboard as data: where each control sits, how it looks, which hover tag it
// carries and what a click and a delay click do with it. TFormKFull builds itself from these
// tables; it has no handler of its own per key.

#include "keyboards/KeyPictures.h"
#include "base/Colors.h"
#include "kit/ShapeButton.h"

#include <array>
#include <cstdint>

namespace dwell::kfull {

// What a button does when it acts (by click or by delay click).
enum class Action : uint8_t {
    Scan,       // PressScanCode(code)
    Digit,      // PressNumpadDigit(code)
    Keys,       // SendKeys(keys)
    Caps,       // ToggleCapsLock
    Shift,      // ToggleStickyModifier(Shift), one button
    Ctrl,       // ToggleStickyModifier(Ctrl), both Ctrl buttons
    Alt,        // ToggleStickyModifier(Alt), both Alt buttons
    Language,   // the EN/TH toggle
    WebOpener,  // show the web-site opener
    Roll,       // roll the panel up to its top strip, or down again
    Close,      // hide the panel
};

// Where a click paints the button's feedback colour, relative to its action.
enum class ClickPaint : uint8_t { None, Before, After };

struct Control {
    const char* name;
    int x, y, w, h;
    const char* caption;
    TColor resting;
    ShapeButton::Shape shape;
    ShapeButton::ShadeStyle shade;
    const char* tag;
    Action action;
    int code;             // scan code (Scan) or digit (Digit)
    const char* keys;     // key sequence (Keys)
    bool focusReturn;     // the click path runs the focus return first
    ClickPaint clickPaint;
    TColor feedback;      // the acting colour: red, navy for Esc
    bool delayPaints;     // the delay path paints the feedback colour before acting
    const char* hint = nullptr;
};

// Buttons whose colour shows a latch keep it while hovered.
constexpr bool keepsColourOnHover(Action a)
{
    return a == Action::Shift || a == Action::Ctrl || a == Action::Alt;
}

// The EN/TH button runs the focus return again after a clicked toggle.
constexpr bool focusReturnsAfter(const Control& c)
{
    return c.action == Action::Language && c.focusReturn;
}

inline constexpr int kClientWidth = 791;
inline constexpr int kClientHeight = 208;
inline constexpr int kRolledDownHeight = 217;
inline constexpr int kRolledUpHeight = 20;
inline constexpr int kRolledUpTopFromBottom = 45;
inline constexpr int kRolledDownTopFromBottom = 207;
inline constexpr int kFirstX = -2;
inline constexpr int kFirstY = 364;

// --- The 48 character keys -----------------------------------------------------------------
// Btn0 to Btn47: hover tag, the scan code they press, and the legends of their picture
// (US shifted, US unshifted or empty for a letter; Thai Kedmanee shifted, unshifted).
// Btn0 shows the grave-accent key but presses Esc (scan 1); Btn36 and Btn47 both press the
// backslash key. Thai marks that combine with a consonant are written as escapes, since
// alone in the source they would cling to the quote before them.
struct CharKey {
    const char* tag;
    int scan;
    KeyLegends legends;
};

inline constexpr std::array<CharKey, 48> kCharKeys{{
    {"k0",   1, {"~",  "`",  "",       ""}},
    {"k1",   2, {"!",  "1",  "+",      "ๅ"}},
    {"k2",   3, {"@",  "2",  "๑",      "/"}},
    {"k3",   4, {"#",  "3",  "๒",      "-"}},
    {"k4",   5, {"$",  "4",  "๓",      "ภ"}},
    {"k5",   6, {"%",  "5",  "๔",      "ถ"}},
    {"k6",   7, {"^",  "6",  "\u0E39", "\u0E38"}},
    {"k7",   8, {"&",  "7",  "฿",      "\u0E36"}},
    {"k8",   9, {"*",  "8",  "๕",      "ค"}},
    {"k9",  10, {"(",  "9",  "๖",      "ต"}},
    {"k10", 11, {")",  "0",  "๗",      "จ"}},
    {"k11", 12, {"_",  "-",  "๘",      "ข"}},
    {"k12", 13, {"+",  "=",  "๙",      "ช"}},
    {"k13", 16, {"Q",  "",   "๐",      "ๆ"}},
    {"k14", 17, {"W",  "",   "\"",     "ไ"}},
    {"k15", 18, {"E",  "",   "ฎ",      "ำ"}},
    {"k16", 19, {"R",  "",   "ฑ",      "พ"}},
    {"k17", 20, {"T",  "",   "ธ",      "ะ"}},
    {"k18", 21, {"Y",  "",   "\u0E4D", "\u0E31"}},
    {"k19", 22, {"U",  "",   "\u0E4A", "\u0E35"}},
    {"k20", 23, {"I",  "",   "ณ",      "ร"}},
    {"k21", 24, {"O",  "",   "ฯ",      "น"}},
    {"k22", 25, {"P",  "",   "ญ",      "ย"}},
    {"k23", 26, {"{",  "[",  "ฐ",      "บ"}},
    {"k24", 27, {"}",  "]",  ",",      "ล"}},
    {"k25", 30, {"A",  "",   "ฤ",      "ฟ"}},
    {"k26", 31, {"S",  "",   "ฆ",      "ห"}},
    {"k27", 32, {"D",  "",   "ฏ",      "ก"}},
    {"k28", 33, {"F",  "",   "โ",      "ด"}},
    {"k29", 34, {"G",  "",   "ฌ",      "เ"}},
    {"k30", 35, {"H",  "",   "\u0E47", "\u0E49"}},
    {"k31", 36, {"J",  "",   "\u0E4B", "\u0E48"}},
    {"k32", 37, {"K",  "",   "ษ",      "า"}},
    {"k33", 38, {"L",  "",   "ศ",      "ส"}},
    {"k34", 39, {":",  ";",  "ซ",      "ว"}},
    {"k35", 40, {"\"", "'",  ".",      "ง"}},
    {"k36", 43, {"|",  "\\", "",       ""}},
    {"k37", 44, {"Z",  "",   "(",      "ผ"}},
    {"k38", 45, {"X",  "",   ")",      "ป"}},
    {"k39", 46, {"C",  "",   "ฉ",      "แ"}},
    {"k40", 47, {"V",  "",   "ฮ",      "อ"}},
    {"k41", 48, {"B",  "",   "\u0E3A", "\u0E34"}},
    {"k42", 49, {"N",  "",   "\u0E4C", "\u0E37"}},
    {"k43", 50, {"M",  "",   "?",      "ท"}},
    {"k44", 51, {"<",  ",",  "ฒ",      "ม"}},
    {"k45", 52, {">",  ".",  "ฬ",      "ใ"}},
    {"k46", 53, {"?",  "/",  "ฦ",      "ฝ"}},
    {"k47", 43, {"|",  "\\", "",       ""}},
}};

// Where character key n sits: four rows of 33 x 30 keys, 32 pixels apart, each row
// starting further right past its wider left-hand key.
struct KeyPlace {
    int x, y;
};
constexpr KeyPlace charKeyPlace(int n)
{
    if (n <= 12)
        return {8 + 32 * n, 51};
    if (n <= 24)
        return {56 + 32 * (n - 13), 83};
    if (n <= 35)
        return {80 + 32 * (n - 25), 115};
    return {56 + 32 * (n - 36), 147};
}
inline constexpr int kCharKeyWidth = 33;
inline constexpr int kCharKeyHeight = 30;

// --- Every other button --------------------------------------------------------------------
// Bound in this order after the character keys; the order is the order in which the hover
// tag is compared at an activation.
namespace detail {
using S = ShapeButton;
using enum Action;
using enum ClickPaint;
inline constexpr auto RR = S::RoundRect, EL = S::Ellipse, RE = S::Rectangle;
inline constexpr auto HI = S::Highlight, RA = S::Raised;
inline constexpr TColor Red = color::clRed, Navy = color::clNavy, Lime = color::clLime,
                        White = color::clWhite, Teal = color::clTeal, Sky = color::clSkyBlue,
                        Info = color::clInfoBk, Face = color::clBtnFace, Aqua = color::clAqua;

//   name              x    y    w   h  caption       resting shape shade tag         action    code keys           focus  click   feedback delay
inline constexpr Control kControls[] = {
    {"BtnSpc",         160, 184, 217, 20, "Space Bar",  Info,  RR, HI, "SPCBAR",    Scan,     57, nullptr,        true,  None,   Red,  true},
    {"BtnBackspc",     424,  51,  89, 30, "Backspace",  Lime,  RR, HI, "Backspace", Scan,     14, nullptr,        true,  Before, Red,  true},
    {"BtnEnter",       448,  83,  65, 94, "Enter",      Teal,  RR, HI, "Enter",     Keys,      0, "{ENTER}",      true,  Before, Red,  true},
    {"BtnEnterPad",    744, 120,  33, 41, "Enter",      Teal,  EL, HI, "EnterPad",  Keys,      0, "{ENTER}",      true,  Before, Red,  true},
    {"BtnTab",           8,  83,  49, 30, "TAB",        Lime,  RR, HI, "Tab",       Keys,      0, "{TAB}",        true,  Before, Red,  true},
    {"BtnESC",           8,  22,  33, 23, "Esc",        Red,   RR, HI, "ESC",       Keys,      0, "{ESC}",        false, Before, Navy, true},
    {"btnF1",           88,  23,  29, 22, "F1",         Lime,  EL, RA, "F1",        Keys,      0, "{F1}",         true,  Before, Red,  true},
    {"BtnF2",          120,  23,  29, 22, "F2",         Lime,  EL, RA, "F2",        Keys,      0, "{F2}",         true,  Before, Red,  true},
    {"BtnF3",          153,  23,  29, 22, "F3",         Lime,  EL, RA, "F3",        Keys,      0, "{F3}",         true,  Before, Red,  true},
    {"BtnF4",          188,  23,  29, 22, "F4",         Lime,  EL, RA, "F4",        Keys,      0, "{F4}",         true,  Before, Red,  true},
    {"BtnF5",          237,  23,  29, 22, "F5",         Lime,  EL, RA, "F5",        Keys,      0, "{F5}",         true,  Before, Red,  true},
    {"BtnF6",          272,  23,  29, 22, "F6",         Lime,  EL, RA, "F6",        Keys,      0, "{F6}",         true,  Before, Red,  true},
    {"BtnF7",          307,  23,  29, 22, "F7",         Lime,  EL, RA, "F7",        Keys,      0, "{F7}",         true,  Before, Red,  true},
    {"BtnF8",          342,  23,  29, 22, "F8",         Lime,  EL, RA, "F8",        Keys,      0, "{F8}",         true,  Before, Red,  true},
    {"BtnF9",          383,  23,  29, 22, "F9",         Lime,  EL, RA, "F9",        Keys,      0, "{F9}",         true,  Before, Red,  true},
    {"BtnF10",         418,  23,  29, 22, "F10",        Lime,  EL, RA, "F10",       Keys,      0, "{F10}",        true,  Before, Red,  true},
    {"BtnF11",         453,  23,  29, 22, "F11",        Lime,  EL, RA, "F11",       Keys,      0, "{F11}",        true,  Before, Red,  true},
    {"BtnF12",         488,  23,  29, 22, "F12",        Lime,  EL, RA, "F12",       Keys,      0, "{F12}",        true,  Before, Red,  true},
    {"BtnPrtsc",       528,  48,  41, 23, "PrtScn",     Lime,  RR, HI, "PrtScn",    Keys,      0, "{PRTSC}",      false, Before, Red,  true, "Print Screen"},
    {"BtnScroll",      584,  48,  41, 23, "Scroll",     Lime,  RR, HI, "Scroll",    Keys,      0, "{SCROLLLOCK}", true,  Before, Red,  true, "Scroll Lock"},
    {"BtnInsert",      528,  72,  41, 23, "Insert",     Lime,  RR, HI, "Insert",    Keys,      0, "{INS}",        true,  Before, Red,  true},
    {"BtnDel",         528,  96,  41, 23, "Delete",     Lime,  RR, HI, "Delete",    Keys,      0, "{DELETE}",     true,  Before, Red,  true},
    {"BtnHome",        584,  72,  41, 23, "Home",       Lime,  RR, HI, "Home",      Keys,      0, "{HOME}",       true,  Before, Red,  true},
    {"btnEnd",         584,  96,  41, 23, "End",        Lime,  RR, HI, "End",       Keys,      0, "{END}",        true,  Before, Red,  true},
    {"BtnPgup",        528, 120,  41, 23, "PgUp",       Lime,  RR, HI, "PgUp",      Keys,      0, "{PGUP}",       true,  Before, Red,  true},
    {"BtnPgdn",        584, 120,  41, 23, "PgDn",       Lime,  RR, HI, "PgDn",      Keys,      0, "{PGDN}",       true,  Before, Red,  true},
    {"BtnUp",          560, 152,  33, 25, "",           Info,  RR, HI, "UP",        Keys,      0, "{UP}",         true,  Before, Red,  true},
    {"BtnDown",        560, 176,  33, 25, "",           Info,  RR, HI, "DOWN",      Keys,      0, "{DOWN}",       true,  Before, Red,  true},
    {"BtnLeft",        528, 176,  33, 25, "",           Info,  RR, HI, "LEFT",      Keys,      0, "{LEFT}",       true,  Before, Red,  true},
    {"BtnRight",       592, 176,  33, 25, "",           Info,  RR, HI, "RIGHT",     Keys,      0, "{RIGHT}",      true,  Before, Red,  true},
    {"BtnNumLock",     648,  48,  33, 25, "Num",        Lime,  EL, HI, "Num",       Keys,      0, "{NUMLOCK}",    false, Before, Red,  true, "Num Lock"},
    {"Btnpad0",        648, 144,  65, 17, "0",          White, EL, HI, "p0",        Digit,     0, nullptr,        true,  Before, Red,  true},
    {"Btnpad1",        648, 120,  33, 25, "1",          White, EL, HI, "p1",        Digit,     1, nullptr,        true,  Before, Red,  true},
    {"Btnpad2",        680, 120,  33, 25, "2",          White, EL, HI, "p2",        Digit,     2, nullptr,        true,  Before, Red,  true},
    {"Btnpad3",        712, 120,  33, 25, "3",          White, EL, HI, "p3",        Digit,     3, nullptr,        true,  Before, Red,  true},
    {"Btnpad4",        648,  96,  33, 25, "4",          White, EL, HI, "p4",        Digit,     4, nullptr,        true,  Before, Red,  true},
    {"Btnpad5",        680,  96,  33, 25, "5",          White, EL, HI, "p5",        Digit,     5, nullptr,        true,  Before, Red,  true},
    {"Btnpad6",        712,  96,  33, 25, "6",          White, EL, HI, "p6",        Digit,     6, nullptr,        true,  Before, Red,  true},
    {"Btnpad7",        648,  72,  33, 25, "7",          White, EL, HI, "p7",        Digit,     7, nullptr,        true,  Before, Red,  true},
    {"Btnpad8",        680,  72,  33, 25, "8",          White, EL, HI, "p8",        Digit,     8, nullptr,        true,  Before, Red,  true},
    {"Btnpad9",        712,  72,  33, 25, "9",          White, EL, HI, "p9",        Digit,     9, nullptr,        true,  Before, Red,  true},
    {"BtnpadDiv",      680,  48,  33, 25, "/",          White, EL, HI, "pDiv",      Keys,      0, "/",            true,  Before, Red,  true},
    {"BtnpadMultiply", 712,  48,  33, 25, "*",          White, EL, HI, "pMultiply", Keys,      0, "*",            true,  Before, Red,  true},
    {"BtnpadMinus",    744,  48,  33, 25, "-",          White, EL, HI, "pMinus",    Scan,     74, nullptr,        true,  Before, Red,  true},
    {"Btnpadequal",    744,  72,  33, 49, "+",          White, EL, HI, "pEqual",    Scan,     78, nullptr,        true,  Before, Red,  true},
    {"BtnPaddot",      712, 144,  33, 17, ".",          White, EL, HI, "pDot",      Keys,      0, ".",            true,  Before, Red,  true},
    {"BtnCaplock",       8, 115,  73, 30, "Caplock",    Lime,  RR, HI, "CAPSLOCK",  Caps,      0, nullptr,        false, None,   Red,  false},
    {"BtnSHift",         8, 147,  49, 31, "Shift",      Lime,  RR, HI, "shift",     Shift,     0, nullptr,        false, None,   Red,  false},
    {"BtnCtrlL",         8, 184,  49, 20, "Ctrl",       Lime,  RR, HI, "ctrl",      Ctrl,      0, nullptr,        false, None,   Red,  false},
    {"BtnCtrlR",       464, 184,  49, 20, "Ctrl",       Lime,  RR, HI, "ctrl",      Ctrl,      0, nullptr,        false, None,   Red,  false},
    {"BtnALTL",        120, 184,  41, 20, "Alt",        Lime,  RR, HI, "alt",       Alt,       0, nullptr,        false, None,   Red,  false},
    {"BtnaltR",        376, 184,  41, 20, "Alt",        Lime,  RR, HI, "alt",       Alt,       0, nullptr,        false, None,   Red,  false},
    {"BtnStartmenu",    56, 184,  65, 20, "Start Menu", Lime,  RR, HI, "startmenu", Keys,      0, "^{ESC}",       false, None,   Red,  true},
    {"BtnCopy",        528,  25,  33, 18, "Copy",       Sky,   RR, RA, "copy",      Keys,      0, "^c",           true,  None,   Red,  true},
    {"BtnCut",         563,  25,  33, 18, "Cut",        Sky,   RR, RA, "cut",       Keys,      0, "^x",           true,  None,   Red,  true},
    {"BtnPate",        597,  25,  33, 18, "Pate",       Sky,   RR, RA, "pate",      Keys,      0, "^v",           true,  None,   Red,  true},
    {"BtnChangeFont",   43,  22,  41, 23, "EN/TH",      Sky,   RR, HI, "font",      Language,  0, nullptr,        true,  Before, Red,  true},
    {"BtnWWW",         418, 185,  45, 18, "WWW",        Sky,   RR, RA, "www",       WebOpener, 0, nullptr,        false, None,   Red,  true},
    {"BtnRoll",        728,   2,  59, 17, "RollDown",   Face,  RE, HI, "Roll",      Roll,      0, nullptr,        false, None,   Red,  true},
    {"BtnClose",       680, 168,  57, 17, "ปิด",        Aqua,  RR, HI, "Close",     Close,     0, nullptr,        false, None,   Red,  true},
};
}  // namespace detail

inline constexpr const auto& kControls = detail::kControls;

// The character key's fixed behaviour: press (after the focus return) then red on a click,
// red then press on a delay click.
inline constexpr Control charKeyControl(int n)
{
    return {nullptr, charKeyPlace(n).x, charKeyPlace(n).y, kCharKeyWidth, kCharKeyHeight, "",
            color::clWhite, ShapeButton::RoundRect, ShapeButton::Highlight, kCharKeys[n].tag,
            Action::Scan, kCharKeys[n].scan, nullptr, true, ClickPaint::After, color::clRed, true};
}

}  // namespace dwell::kfull
