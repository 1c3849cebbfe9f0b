#pragma once
// Message boxes for the Qt panels: always on top, so that a box opened from a stay-on-top
// panel never hides beneath it.

#include "base/Messages.h"

#include <string>

namespace dwell {

class QtMessageSink : public MessageSink {
protected:
    bool present(Box kind, const std::string& caption, const std::string& text) override;
};

}  // namespace dwell
