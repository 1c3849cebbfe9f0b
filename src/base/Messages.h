#pragma once
// How core code shows a message to the user without knowing about Qt.
//
// The logic shows two kinds of box: its own messages with a caption of their own
// ("SendKeys"), and the program's error box for an error raised in a handler, captioned
// with the application's title. The Qt panels install a sink that shows real message
// boxes; tests install one that records them.

#include <stdexcept>
#include <string>

namespace dwell {

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // A modal box with one OK button; returns when the user has confirmed it.
    virtual void showMessage(const std::string& caption, const std::string& text) = 0;
};

// An error raised inside a handler that the program shows in its error box and then goes
// on: the text gets a full stop and the application's title as caption. Used for the
// settings file's "Unable to write to %s" and the key sequences' bad repeat count.
class AppError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The error box text for e: its message with a full stop added, as the program shows it.
inline std::string errorBoxText(const std::exception& e)
{
    std::string text = e.what();
    if (text.empty() || text.back() != '.')
        text += '.';
    return text;
}

}  // namespace dwell
