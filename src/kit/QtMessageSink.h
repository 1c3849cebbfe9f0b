#pragma once
// Message boxes for the Qt panels: always on top, so that a box opened from a stay-on-top
// panel never hides beneath it.

#include "base/Messages.h"

#include <exception>
#include <string>

namespace dwell {

// The application's title: the error box's caption.
inline constexpr const char* kAppTitle = "Dwellpad";

class QtMessageSink : public MessageSink {
public:
    void showMessage(const std::string& caption, const std::string& text) override;
};

// The program's error box for an error raised in a handler: caption "Dwellpad", the text
// errorBoxText(e), one OK button. Goes to the sink set by setErrorSink when there is one.
void showErrorBox(const std::exception& e);
// Where showErrorBox sends its box; nullptr (the default) shows a real QtMessageSink box.
// The sink must outlive its use.
void setErrorSink(MessageSink* sink);
MessageSink* errorSink();

}  // namespace dwell
