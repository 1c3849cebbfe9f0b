#pragma once
// The function keyboard as data: its size and place, its title strip, its stepper, mode box
// and roll geometry, its red labels, and every button: where it sits, how it looks, which
// hover tag it carries and what a click and a delay click do with it. It has no character
// keys.

#include "keyboards/Keys.h"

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

// The panel's own actions, by the number its controls carry (TFormKfunction::actOwn).
enum Own : int { VolumeUp, VolumeDown, OpenCd, CloseCd, Shutdown, Restart };

// The panel's own keys. The volume, door and question buttons act on a click and a rest
// alike; a click leaves the target alone.
namespace detail {
constexpr KeyDef ownKey(const char* caption, TColor resting, ShapeButton::ShadeStyle shade,
                        const char* tag, Own action, Paint click, Paint delay)
{
    return {caption, resting, ShapeButton::RoundRect, shade, tag, keyaction::own, action, nullptr,
            FocusReturn::NoReturn, click, color::clRed, delay};
}
}  // namespace detail
// clang-format off
inline constexpr KeyDef kVolumeUpKey   = detail::ownKey("Up", color::clSkyBlue, ShapeButton::Raised, "UpV", VolumeUp, Paint::Before, Paint::Before);
inline constexpr KeyDef kVolumeDownKey = detail::ownKey("Dn", color::clSkyBlue, ShapeButton::Raised, "DownV", VolumeDown, Paint::Before, Paint::Before);
// On a delay click the door is asked to open before its button turns red, and to close
// after; the door itself moves in the background.
inline constexpr KeyDef kOpenCdKey     = detail::ownKey("Open", color::clSkyBlue, ShapeButton::Raised, "OpenCD", OpenCd, Paint::None, Paint::After);
inline constexpr KeyDef kCloseCdKey    = detail::ownKey("Close", color::clSkyBlue, ShapeButton::Raised, "CloseCD", CloseCd, Paint::None, Paint::Before);
inline constexpr KeyDef kShutdownKey   = detail::ownKey("Shut down", color::clInfoBk, ShapeButton::Highlight, "shutdown", Shutdown, Paint::Before, Paint::Before);
inline constexpr KeyDef kRestartKey    = detail::ownKey("Restart", color::clInfoBk, ShapeButton::Highlight, "restart", Restart, Paint::Before, Paint::Before);
// clang-format on

// Bound in this order; the order is the order in which the hover tag is compared at an
// activation. The stepper's two tags follow these.
// clang-format off
//   key                                 name            x    y   w   h
inline constexpr KeyControl kControls[] = {
    {key::Roll,                          "BtnRoll",      731, 2,  59, 17},
    {key::WebOpener,                     "BtnWWW",       404, 89, 65, 18},
    // The close button here turns red on neither a click nor a rest.
    {key::Close.delayPaints(Paint::None), "BtnClose",    728, 53, 57, 22},
    {kVolumeUpKey,                       "BtnUpV",       256, 67, 25, 18},
    {kVolumeDownKey,                     "BtnDownV",     256, 86, 25, 18},
    {kOpenCdKey,                         "BtnOpenCD",    192, 67, 41, 18},
    {kCloseCdKey,                        "BtnCloseCD",   192, 86, 41, 19},
    {key::Copy,                          "BtnCopy",      352, 51, 41, 18},
    {key::Cut,                           "BtnCut",       352, 70, 41, 18},
    {key::Paste,                         "BtnPate",      352, 89, 41, 18},
    {key::StartMenu,                     "BtnStartmenu", 8,   77, 65, 24},
    {kShutdownKey,                       "BtnShutdown",  96,  67, 65, 18},
    {kRestartKey,                        "BtnRestart",   96,  86, 65, 18},
    {key::Up,                            "BtnUp",        512, 53, 33, 25},
    {key::Down,                          "BtnDown",      512, 77, 33, 25},
    {key::Right,                         "BtnRight",     544, 77, 33, 25},
    {key::Left,                          "BtnLeft",      480, 77, 33, 25},
    {key::F1,                            "btnF1",        56,  23, 29, 22},
    {key::F2,                            "BtnF2",        88,  23, 29, 22},
    {key::F3,                            "BtnF3",        121, 23, 29, 22},
    {key::F4,                            "BtnF4",        156, 23, 29, 22},
    {key::F5,                            "BtnF5",        192, 23, 26, 22},
    {key::F6,                            "BtnF6",        224, 23, 29, 22},
    {key::F7,                            "BtnF7",        259, 23, 29, 22},
    {key::F8,                            "BtnF8",        294, 23, 29, 22},
    {key::F9,                            "BtnF9",        327, 23, 29, 22},
    {key::F10,                           "BtnF10",       362, 23, 29, 22},
    {key::F11,                           "BtnF11",       397, 23, 29, 22},
    {key::F12,                           "BtnF12",       432, 23, 29, 22},
    {key::Esc,                           "BtnESC",       8,   22, 33, 23},
    // Enter is sent before its button turns red on a click.
    {key::Enter.clickPaints(Paint::After), "BtnEnter",   584, 80, 88, 20},
    // On this keyboard a click brings the target back before Print Screen too, as it does
    // before the editing keys beside it.
    {key::PrintScreen.returnsFocus(FocusReturn::Return), "BtnPrtsc", 488, 24, 41, 23},
    {key::Insert,                        "BtnInsert",    584, 24, 41, 23},
    {key::Delete,                        "BtnDel",       584, 53, 41, 23},
    {key::ScrollLock,                    "BtnScroll",    536, 24, 41, 23},
    {key::Home,                          "BtnHome",      632, 24, 41, 23},
    {key::End,                           "btnEnd",       632, 53, 41, 23},
    {key::PageUp,                        "BtnPgup",      680, 24, 41, 23},
    {key::PageDown,                      "BtnPgdn",      680, 53, 41, 23},
};

// "EDIT" is written downwards beside the clipboard buttons.
inline constexpr PanelLabel kLabels[] = {
    {"Label3", 88,  49, "ShutDown Mode", color::clRed},
    {"Label1", 190, 49, "CD ROM",        color::clRed},
    {"Label4", 262, 49, "VOLUME",        color::clRed},
    {"Label5", 334, 49, "E",             color::clRed},
    {"Label6", 334, 63, "D",             color::clRed},
    {"Label7", 336, 76, "I",             color::clRed},
    {"Label8", 334, 89, "T",             color::clRed},
};
// clang-format on

// The level box that shows the left volume: yellow, red text, sunken.
inline constexpr QRect kPanelVolume{288, 67, 25, 35};

// clang-format off
inline constexpr KeyboardPlan kPlan{
    .title = "FormKfunction",
    .clientSize = {kClientWidth, kClientHeight},
    .firstPosition = {kFirstX, kFirstY},
    .formColor = color::clInfoBk,
    .bevelTop = {5, 4, 777, 14},
    .head = "FUNCTION KEYBOARD",
    .headRect = {352, 4, 117, 14},
    .controls = kControls,
    .downTime = {408, 51, 17, 17},
    .panelTime = {428, 51, 17, 17},
    .upTime = {448, 51, 17, 17},
    .delayLabel = "Time Delay",
    .delayLabelRect = {408, 67, 62, 14},
    .modeCaption = "Delay Click Mode",
    // 105 wide at 680 cuts "Delay Click Mode" in a sans-serif face.
    .modeRect = {676, 83, 116, 17},
    .modeTextColor = color::clBlack,
    .modeWorksByHover = false,
    .rolledUpHeight = kRolledUpHeight,
    .rolledUpTopFromBottom = kRolledUpTopFromBottom,
    .rolledDownHeight = kClientHeight,
    .rolledDownTopFromBottom = kRolledDownTopFromBottom,
    .labels = kLabels,
    .delayLabelColor = color::clRed,
};
// clang-format on

}  // namespace dwell::kfunction
