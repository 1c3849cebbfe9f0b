#pragma once
// [Display] Scale in setting.ini: how many times their designed size the panels of both
// programs are drawn, on top of the screen's own pixel ratio, for a large screen or for a
// user who needs larger targets. Every panel, box, dialog, font and picture grows with it.
//
// It is Qt's own scaling (the QT_SCALE_FACTOR that Qt reads once, while the application is
// made), so the panels' coordinates stay those of their designs and the pictures are drawn
// for the scaled screen. AppStart sets it only for that moment: the programs the launcher
// starts get the environment the user gave.

#include <optional>
#include <string>
#include <string_view>

namespace dwell {

class Settings;

namespace ini {
inline constexpr const char* Display = "Display";
inline constexpr const char* Scale = "Scale";
}  // namespace ini

struct DisplayScale {
    static constexpr double kLeast = 1.0;
    static constexpr double kMost = 3.0;

    double factor = 1.0;
    // Why the file's value was not taken as it stands (for the log); empty when it was.
    std::string problem;
};

// The value of [Display] Scale: a decimal number from 1 to 3 ("1.5", or "1,5"); missing or
// empty is 1. A number out of range is clamped and a text that is no number gives 1, both
// with a problem that says so.
DisplayScale parseDisplayScale(std::string_view text);
DisplayScale readDisplayScale(const Settings& settings);

// What QT_SCALE_FACTOR must be while the application is made, given the factor of the
// settings file and the variable the program inherited (null when unset): the two
// multiplied, so that the user's own factor still holds. nullopt when the inherited
// environment already gives the right size (a factor of 1).
std::optional<std::string> qtScaleFactorFor(double factor, const char* inherited);

}  // namespace dwell
