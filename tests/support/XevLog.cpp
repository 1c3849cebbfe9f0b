#include "support/XevLog.h"

#include <algorithm>
#include <regex>

namespace dwell::test {
namespace {

// One row made of each match of event in log, in order.
template <class Row, class Make>
std::vector<Row> eachMatch(const std::string& log, const std::regex& event, Make make)
{
    std::vector<Row> out;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), event);
         it != std::sregex_iterator(); ++it)
        out.push_back(make(*it));
    return out;
}

}  // namespace

std::vector<XevKeyPress> xevKeyPresses(const std::string& log)
{
    static const std::regex press(
        R"(KeyPress event[^\n]*\n[^\n]*\n\s*state 0x([0-9a-f]+), keycode \d+ \(keysym 0x[0-9a-f]+, ([^)]+)\))");
    return eachMatch<XevKeyPress>(log, press, [](const std::smatch& m) {
        return XevKeyPress{static_cast<unsigned>(std::stoul(m[1], nullptr, 16)), m[2]};
    });
}

std::vector<std::string> xevPressedKeysyms(const std::string& log)
{
    std::vector<std::string> out;
    for (const XevKeyPress& press : xevKeyPresses(log))
        out.push_back(press.keysym);
    return out;
}

long xevPressesOf(const std::string& log, const std::string& keysym)
{
    return std::ranges::count(xevPressedKeysyms(log), keysym);
}

std::vector<XevButton> xevButtons(const std::string& log)
{
    static const std::regex event(
        R"((ButtonPress|ButtonRelease) event,[^\n]*\n[^\n]*root:\((-?\d+),(-?\d+)\),[^\n]*\n[^\n]*button (\d+))");
    return eachMatch<XevButton>(log, event, [](const std::smatch& m) {
        return XevButton{m[1], std::stoi(m[4]), std::stoi(m[2]), std::stoi(m[3])};
    });
}

}  // namespace dwell::test
