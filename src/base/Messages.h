#pragma once
// How core code shows a message to the user without knowing about Qt.
//
// The logic shows three kinds of box: its own messages with a caption of their own
// ("SendKeys"), the program's error box for an error raised in a handler (captioned with
// the application's title), and a question with OK and Cancel. The Qt panels install a sink
// that shows real message boxes; tests install one that records them.
//
// The sink also knows whether one of its boxes is open right now: a delay click must not
// act while the user is answering a box, or a pointer resting on a button would stack box
// upon box.

#include <chrono>
#include <stdexcept>
#include <string>

namespace dwell {

// The application's title: the error box's caption.
inline constexpr const char* kAppTitle = "Dwellpad";

class MessageSink {
public:
    enum class Box { Message, Error, Question };

    virtual ~MessageSink() = default;

    // A modal box with one OK button; returns when the user has confirmed it.
    void showMessage(const std::string& caption, const std::string& text)
    {
        ModalScope open(*this);
        present(Box::Message, caption, text);
    }
    // The program's error box: caption kAppTitle, one OK button.
    void showError(const std::string& text)
    {
        ModalScope open(*this);
        present(Box::Error, kAppTitle, text);
    }
    // A question with OK and Cancel; true when the user chose OK.
    bool askOkCancel(const std::string& caption, const std::string& text)
    {
        ModalScope open(*this);
        return present(Box::Question, caption, text);
    }

    // Whether a modal box of the program is open now (also one opened by other code
    // through a ModalScope, such as a file chooser).
    bool boxOpen() const { return m_open > 0; }
    // How many boxes were opened so far: a handler compares it before and after an action
    // to learn whether the action opened one.
    unsigned boxesOpened() const { return m_opened; }

    // Marks a modal window of the program as open for the scope's life.
    class ModalScope {
    public:
        explicit ModalScope(MessageSink& sink) : m_sink(sink)
        {
            ++m_sink.m_open;
            ++m_sink.m_opened;
        }
        ~ModalScope() { --m_sink.m_open; }
        ModalScope(const ModalScope&) = delete;
        ModalScope& operator=(const ModalScope&) = delete;

    private:
        MessageSink& m_sink;
    };

protected:
    // Shows one box of this kind and returns when it is answered: true for OK.
    virtual bool present(Box kind, const std::string& caption, const std::string& text) = 0;

private:
    int m_open = 0;
    unsigned m_opened = 0;
};

// An error raised inside a handler that the program shows in its error box and then goes
// on: the text gets a full stop and the application's title as caption. Used for the
// settings file's "Unable to write to %s" and the key sequences' bad repeat count.
class AppError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A time limit as a message says it: "1 second", "25 seconds" (whole seconds, rounded up).
inline std::string secondsText(std::chrono::milliseconds limit)
{
    const auto n = std::chrono::ceil<std::chrono::seconds>(limit).count();
    return std::to_string(n) + (n == 1 ? " second" : " seconds");
}

// An error box's text as the program shows it: with a full stop at the end, not two.
inline std::string sentence(std::string text)
{
    if (text.empty() || text.back() != '.')
        text += '.';
    return text;
}

// The error box text for e: its message with a full stop added, as the program shows it.
inline std::string errorBoxText(const std::exception& e)
{
    return sentence(e.what());
}

}  // namespace dwell
