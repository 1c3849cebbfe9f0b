#pragma once
// What a key is, once, for every keyboard that holds it: its caption, colours, shape, hover
// tag and what a click and a delay click do with it. A keyboard's table only places a key
// (its control name and rectangle); where one keyboard deliberately differs, its row says so
// with a named override (clickPaints, returnsFocus, ...) and a comment giving the reason.
// The 48 character keys are in CharKeys.h.

#include "keyboards/KeyboardPanel.h"

namespace dwell::key {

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

// A named key of the sequence grammar: pressed on both a click and a delay click, red
// before it acts.
constexpr KeyDef named(const char* caption, TColor resting, S::Shape shape, S::ShadeStyle shade,
                       const char* tag, const char* keys, const char* hint = nullptr,
                       Glyph glyph = Glyph::None)
{
    return {caption, resting, shape, shade, tag, keyaction::keys, 0, keys, Return, Before, Red,
            Before, hint, glyph};
}
constexpr KeyDef function(const char* caption, const char* keys)
{
    return named(caption, Lime, EL, RA, caption, keys);
}
constexpr KeyDef editing(const char* caption, const char* keys, const char* hint = nullptr)
{
    return named(caption, Lime, RR, HI, caption, keys, hint);
}
constexpr KeyDef arrow(const char* tag, const char* keys, Glyph glyph)
{
    return named("", Info, RR, HI, tag, keys, nullptr, glyph);
}
constexpr KeyDef keypad(const char* caption, const char* tag, KeyAction action, int code,
                        const char* keys)
{
    return {caption, White, EL, HI, tag, action, code, keys, Return, Before, Red, Before};
}
// A latch or lock: its colour shows its state, so neither a click nor a rest paints it.
constexpr KeyDef latch(const char* caption, const char* tag, KeyAction action)
{
    return {caption, Lime, RR, HI, tag, action, 0, nullptr, NoReturn, None, Red, None};
}
// Copy, Cut and Paste: red before a delay click only.
constexpr KeyDef clipboard(const char* caption, const char* tag, const char* keys)
{
    return {caption, Sky, RR, RA, tag, keyaction::keys, 0, keys, Return, None, Red, Before};
}
// A control of the panel itself rather than a key: it acts on the panel, never brings the
// target back, and turns red before a delay click only.
constexpr KeyDef panelControl(const char* caption, TColor resting, S::Shape shape,
                              S::ShadeStyle shade, const char* tag, KeyAction action)
{
    return {caption, resting, shape, shade, tag, action, 0, nullptr, NoReturn, None, Red, Before};
}

inline constexpr const char* kDigitCaptions[] = {"0", "1", "2", "3", "4",
                                                 "5", "6", "7", "8", "9"};
inline constexpr const char* kDigitTags[] = {"p0", "p1", "p2", "p3", "p4",
                                             "p5", "p6", "p7", "p8", "p9"};
}  // namespace detail

// clang-format off
inline constexpr KeyDef Space{"Space Bar", detail::Info, detail::RR, detail::HI, "SPCBAR",
                              keyaction::scan, 57, nullptr, FocusReturn::Return, Paint::None,
                              detail::Red, Paint::Before};
inline constexpr KeyDef Backspace{"Backspace", detail::Lime, detail::RR, detail::HI,
                                  "Backspace", keyaction::scan, 14, nullptr,
                                  FocusReturn::Return, Paint::Before, detail::Red,
                                  Paint::Before};
inline constexpr KeyDef Enter       = detail::named("Enter", detail::Teal, detail::RR, detail::HI, "Enter", namedkey::Enter);
inline constexpr KeyDef EnterPad    = detail::named("Enter", detail::Teal, detail::EL, detail::HI, "EnterPad", namedkey::Enter);
inline constexpr KeyDef Tab         = detail::named("TAB", detail::Lime, detail::RR, detail::HI, "Tab", namedkey::Tab);
// Esc leaves the target alone on a click, and acts in navy.
inline constexpr KeyDef Esc         = detail::named("Esc", detail::Red, detail::RR, detail::HI, "ESC", namedkey::Esc)
                                          .returnsFocus(FocusReturn::NoReturn).actsIn(detail::Navy);

inline constexpr KeyDef F1  = detail::function("F1", namedkey::F1);
inline constexpr KeyDef F2  = detail::function("F2", namedkey::F2);
inline constexpr KeyDef F3  = detail::function("F3", namedkey::F3);
inline constexpr KeyDef F4  = detail::function("F4", namedkey::F4);
inline constexpr KeyDef F5  = detail::function("F5", namedkey::F5);
inline constexpr KeyDef F6  = detail::function("F6", namedkey::F6);
inline constexpr KeyDef F7  = detail::function("F7", namedkey::F7);
inline constexpr KeyDef F8  = detail::function("F8", namedkey::F8);
inline constexpr KeyDef F9  = detail::function("F9", namedkey::F9);
inline constexpr KeyDef F10 = detail::function("F10", namedkey::F10);
inline constexpr KeyDef F11 = detail::function("F11", namedkey::F11);
inline constexpr KeyDef F12 = detail::function("F12", namedkey::F12);

// Print Screen takes its picture of whatever is in front: a click brings nothing back first.
inline constexpr KeyDef PrintScreen = detail::editing("PrtScn", namedkey::PrintScreen, "Print Screen")
                                          .returnsFocus(FocusReturn::NoReturn);
inline constexpr KeyDef ScrollLock  = detail::editing("Scroll", namedkey::ScrollLock, "Scroll Lock");
inline constexpr KeyDef Insert      = detail::editing("Insert", namedkey::Insert);
inline constexpr KeyDef Delete      = detail::editing("Delete", namedkey::Delete);
inline constexpr KeyDef Home        = detail::editing("Home", namedkey::Home);
inline constexpr KeyDef End         = detail::editing("End", namedkey::End);
inline constexpr KeyDef PageUp      = detail::editing("PgUp", namedkey::PageUp);
inline constexpr KeyDef PageDown    = detail::editing("PgDn", namedkey::PageDown);

inline constexpr KeyDef Up    = detail::arrow("UP", namedkey::Up, Glyph::ArrowUp);
inline constexpr KeyDef Down  = detail::arrow("DOWN", namedkey::Down, Glyph::ArrowDown);
inline constexpr KeyDef Left  = detail::arrow("LEFT", namedkey::Left, Glyph::ArrowLeft);
inline constexpr KeyDef Right = detail::arrow("RIGHT", namedkey::Right, Glyph::ArrowRight);

// Num Lock toggles the real lock state; a click leaves the target alone.
inline constexpr KeyDef NumLock = detail::named("Num", detail::Lime, detail::EL, detail::HI, "Num", namedkey::NumLock, "Num Lock")
                                      .returnsFocus(FocusReturn::NoReturn);

// The keypad digits type digits whatever the Num Lock state and leave it as it was.
constexpr KeyDef PadDigit(int n)
{
    return detail::keypad(detail::kDigitCaptions[n], detail::kDigitTags[n], keyaction::digit, n, nullptr);
}
// Minus and plus are the keypad's own keys; "/", "*" and "." are characters of the active layout.
inline constexpr KeyDef PadMinus    = detail::keypad("-", "pMinus", keyaction::scan, 74, nullptr);
inline constexpr KeyDef PadPlus     = detail::keypad("+", "pEqual", keyaction::scan, 78, nullptr);
inline constexpr KeyDef PadDivide   = detail::keypad("/", "pDiv", keyaction::keys, 0, namedkey::KeypadDivide);
inline constexpr KeyDef PadMultiply = detail::keypad("*", "pMultiply", keyaction::keys, 0, namedkey::KeypadMultiply);
inline constexpr KeyDef PadDecimal  = detail::keypad(".", "pDot", keyaction::keys, 0, namedkey::KeypadDecimal);

inline constexpr KeyDef CapsLock = detail::latch("Caplock", "CAPSLOCK", keyaction::caps);
inline constexpr KeyDef Shift    = detail::latch("Shift", "shift", keyaction::shift);
inline constexpr KeyDef Ctrl     = detail::latch("Ctrl", "ctrl", keyaction::ctrl);
inline constexpr KeyDef Alt      = detail::latch("Alt", "alt", keyaction::alt);
inline constexpr KeyDef StartMenu{"Start Menu", detail::Lime, detail::RR, detail::HI, "startmenu",
                                  keyaction::startMenu, 0, nullptr, FocusReturn::NoReturn,
                                  Paint::None, detail::Red, Paint::Before};

inline constexpr KeyDef Copy  = detail::clipboard("Copy", "copy", namedkey::Copy);
inline constexpr KeyDef Cut   = detail::clipboard("Cut", "cut", namedkey::Cut);
inline constexpr KeyDef Paste = detail::clipboard("Pate", "pate", namedkey::Paste);

// From one input language to the next; a click brings the target back before and after it.
inline constexpr KeyDef LanguageNext = detail::panelControl("EN/TH", detail::Sky, detail::RR, detail::HI, "font", keyaction::languageNext)
                                           .returnsFocus(FocusReturn::ReturnTwice).clickPaints(Paint::Before);
// US English or Thai by name.
inline constexpr KeyDef LanguageByName = detail::panelControl("EN/TH", detail::Sky, detail::RR, detail::HI, "font", keyaction::languageByName)
                                             .clickPaints(Paint::Before);
inline constexpr KeyDef WebOpener = detail::panelControl("WWW", detail::Sky, detail::RR, detail::RA, "www", keyaction::webOpener);
inline constexpr KeyDef Roll      = detail::panelControl("RollDown", detail::Face, detail::RE, detail::HI, "Roll", keyaction::roll);
inline constexpr KeyDef Close     = detail::panelControl("ปิด", detail::Aqua, detail::RR, detail::HI, "Close", keyaction::close);
// clang-format on

}  // namespace dwell::key
