#include "support/XevLog.h"

#include <algorithm>
#include <regex>

namespace dwell::test {

std::vector<XevKeyPress> xevKeyPresses(const std::string& log)
{
    static const std::regex press(
        R"(KeyPress event[^\n]*\n[^\n]*\n\s*state 0x([0-9a-f]+), keycode \d+ \(keysym 0x[0-9a-f]+, ([^)]+)\))");
    std::vector<XevKeyPress> out;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), press);
         it != std::sregex_iterator(); ++it)
        out.push_back({static_cast<unsigned>(std::stoul((*it)[1], nullptr, 16)), (*it)[2]});
    return out;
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
    std::vector<XevButton> out;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), event);
         it != std::sregex_iterator(); ++it)
        out.push_back({(*it)[1], std::stoi((*it)[4]), std::stoi((*it)[2]), std::stoi((*it)[3])});
    return out;
}

}  // namespace dwell::test
