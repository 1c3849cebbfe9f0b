#pragma once
// The programs' log: one line on standard error per event, in four categories. Warnings
// (something failed: a call the desktop refused, a watcher that cannot start) are always
// written; the debug lines that trace what the programs do (which platform and injector was
// chosen, each key sent, each layout switch) only when asked for, with DWELLPAD_DEBUG=1 (or a
// list of categories: DWELLPAD_DEBUG=platform,keys) or with --verbose. A program that works
// writes nothing.
//
// Lines read "tapdeck: platform: Mutter remote desktop: Start failed: ...": the program, the
// category, the text. Tests catch the lines with a LogCapture instead of reading stderr.

#include <functional>
#include <string>
#include <string_view>

namespace dwell::log {

enum class Category { Platform, Settings, Keys, Panels };
enum class Level { Warning, Debug };

// The category's name as lines and DWELLPAD_DEBUG spell it: "platform", "settings", ...
std::string_view name(Category category);

// Turns the debug lines on for the categories named in wanted: "1", "all" or "yes" for all
// of them, a comma-separated list of names for those; "", "0" and "no" for none. Unknown
// names are ignored. Called at start with DWELLPAD_DEBUG.
void enableDebug(std::string_view wanted);
// enableDebug(DWELLPAD_DEBUG), or nothing when it is not set.
void enableDebugFromEnvironment();
bool debugEnabled(Category category);

void warning(Category category, std::string_view text);
void debug(Category category, std::string_view text);
// debug() whose text is only made when the category is on.
template <typename MakeText>
void debugWith(Category category, MakeText&& makeText)
{
    if (debugEnabled(category))
        debug(category, makeText());
}

// While one lives, every line that would be written (debug lines of enabled categories and
// all warnings) goes to it instead of standard error; the previous destination comes back
// when it ends.
class LogCapture {
public:
    using Sink = std::function<void(Category, Level, std::string_view)>;
    explicit LogCapture(Sink sink);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

private:
    Sink m_previous;
};

}  // namespace dwell::log
