#pragma once
// What a test of the key sender looks at: the platform's calls and the message boxes, in
// the one order in which they happened. Key events are shortened to "vk,scan,flags"; a box
// reads "box:<text>" (its caption is checked separately).

#include "platform/RecordingPlatform.h"

#include <string>
#include <vector>

namespace dwell::test {

class TranscriptMessages : public MessageSink {
public:
    explicit TranscriptMessages(RecordingPlatform& platform) : m_platform(platform) {}

    bool present(Box, const std::string& caption, const std::string& text) override
    {
        captions.push_back(caption);
        m_boxes.push_back({m_platform.calls().size(), text});
        return false;
    }

    // The platform's calls with the boxes put where they were shown.
    std::vector<std::string> transcript() const
    {
        std::vector<std::string> out;
        const auto& calls = m_platform.calls();
        size_t box = 0;
        for (size_t i = 0; i <= calls.size(); ++i) {
            while (box < m_boxes.size() && m_boxes[box].afterCalls == i)
                out.push_back("box:" + m_boxes[box++].text);
            if (i == calls.size())
                break;
            const std::string& line = calls[i];
            const std::string prefix = "keybd_event(";
            if (line.starts_with(prefix))
                out.push_back(line.substr(prefix.size(), line.size() - prefix.size() - 1));
            else
                out.push_back(line);
        }
        return out;
    }

    std::vector<std::string> captions;

private:
    struct Box {
        size_t afterCalls;
        std::string text;
    };
    RecordingPlatform& m_platform;
    std::vector<Box> m_boxes;
};

}  // namespace dwell::test
