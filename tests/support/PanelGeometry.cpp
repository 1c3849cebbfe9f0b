#include "support/PanelGeometry.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace dwell::test {
namespace {

using Table = std::map<std::pair<std::string, std::string>, Rect>;

std::string trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The table is read once; a line that is neither blank nor six fields is an error in the
// table, reported with its number rather than skipped.
const Table& table()
{
    static const Table rows = [] {
        const std::string path = DWELL_PANEL_GEOMETRY_FILE;
        std::ifstream in(path);
        if (!in)
            throw std::runtime_error("cannot read " + path);
        Table out;
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            line = trimmed(line.substr(0, line.find('#')));
            if (line.empty())
                continue;
            std::vector<std::string> fields;
            std::istringstream split(line);
            for (std::string field; std::getline(split, field, ',');)
                fields.push_back(trimmed(field));
            Rect r;
            try {
                if (fields.size() != 6)
                    throw std::invalid_argument("not six fields");
                r = {std::stoi(fields[2]), std::stoi(fields[3]), std::stoi(fields[4]),
                     std::stoi(fields[5])};
            } catch (const std::exception&) {
                throw std::runtime_error(path + ":" + std::to_string(number)
                                         + ": want window, control, x, y, width, height");
            }
            out[{fields[0], fields[1]}] = r;
        }
        return out;
    }();
    return rows;
}

}  // namespace

Rect controlRect(const std::string& window, const std::string& control)
{
    const auto it = table().find({window, control});
    if (it == table().end())
        throw std::runtime_error("panel-geometry.txt has no control \"" + control + "\" of \""
                                 + window + "\"");
    return it->second;
}

std::vector<std::pair<std::string, Rect>> controlsOf(const std::string& window)
{
    std::vector<std::pair<std::string, Rect>> out;
    for (const auto& [key, rect] : table())
        if (key.first == window && key.second != "-")
            out.emplace_back(key.second, rect);
    if (out.empty())
        throw std::runtime_error("panel-geometry.txt has no control of \"" + window + "\"");
    return out;
}

Rect windowRect(const std::string& window)
{
    return controlRect(window, "-");
}

std::optional<Rect> fixedWindowRect(const std::string& window)
{
    const auto it = table().find({window, "-"});
    return it == table().end() ? std::nullopt : std::optional<Rect>(it->second);
}

std::vector<std::string> windowsInTable()
{
    std::vector<std::string> out;
    for (const auto& [key, rect] : table())
        if (out.empty() || out.back() != key.first)
            out.push_back(key.first);
    return out;
}

}  // namespace dwell::test
