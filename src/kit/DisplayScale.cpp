#include "kit/DisplayScale.h"

#include "settings/Settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace dwell {

namespace {

std::string_view trimmed(std::string_view s)
{
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}

// A plain decimal: digits with at most one '.' or ',' among or before them, an optional
// leading '+'. No exponent, no "inf" or "nan": nobody writes a size that way.
std::optional<double> decimal(std::string_view s)
{
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    std::string text(s);
    int digits = 0, marks = 0;
    for (char& c : text) {
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.' || c == ',') {
            ++marks;
            c = '.';
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || marks > 1)
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The shortest text that reads back as value, with a '.' whatever the locale.
std::string shown(double value)
{
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("1");
}

}  // namespace

DisplayScale parseDisplayScale(std::string_view text)
{
    const std::string_view value = trimmed(text);
    DisplayScale result;
    if (value.empty())
        return result;
    const std::string quoted = "[Display] Scale=" + std::string(value);
    const std::optional<double> number = decimal(value);
    if (!number) {
        result.problem = quoted + " is no number from " + shown(DisplayScale::kLeast) + " to "
                         + shown(DisplayScale::kMost) + ": the panels keep their size (1)";
        return result;
    }
    result.factor = std::clamp(*number, DisplayScale::kLeast, DisplayScale::kMost);
    if (result.factor != *number)
        result.problem = quoted + " is out of the range " + shown(DisplayScale::kLeast) + " to "
                         + shown(DisplayScale::kMost) + ": the panels are drawn at "
                         + shown(result.factor);
    return result;
}

DisplayScale readDisplayScale(const Settings& settings)
{
    DisplayScale result = parseDisplayScale(settings.readString(ini::Display, ini::Scale, ""));
    if (!result.problem.empty())
        result.problem = settings.path() + ": " + result.problem;
    return result;
}

std::optional<std::string> qtScaleFactorFor(double factor, const char* inherited)
{
    if (factor == 1.0)
        return std::nullopt;
    // Qt takes an inherited factor it cannot read as 1; so does this.
    double own = 1.0;
    if (inherited) {
        const std::string_view text = trimmed(inherited);
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc() && end == text.data() + text.size() && std::isfinite(value)
            && value > 0)
            own = value;
    }
    return shown(factor * own);
}

}  // namespace dwell
