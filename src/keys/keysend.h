#pragma once
// keysend: the key-sequence sender, window activation by title and the focus-return step.
//
// SendKeys turns a key-sequence string ("^c", "{F1}", "%({TAB}{TAB})") into keybd_event
// calls on the Platform. It keeps nothing between calls. Its own complaints go to the
// MessageSink under the caption "SendKeys"; a repeat count that is no number is thrown as
// dwell::AppError, which the panel's handler guard shows in the program's error box.

#include "base/Messages.h"
#include "platform/Platform.h"

#include <string>
#include <string_view>

namespace dwell {

// A key sequence that types text as it is: the characters SendKeys reads as commands
// (+ ^ % ~ ( ) [ ] { }) are braced ("{+}", "{{}", "{}}"). With capsLock the case of every
// Latin letter is turned, since a letter sent without Shift comes out a capital under Caps
// Lock and one sent with Shift a small letter.
std::string literalKeys(std::string_view text, bool capsLock);

class KeySender {
public:
    KeySender(Platform& platform, MessageSink& messages);

    // keys is UTF-8 text. True when the whole string was processed (also when some names
    // or characters were refused on the way); false for an empty string or when a "{"
    // without its "}" stopped the processing. Modifiers pressed by "+", "^" and "%" are
    // always released before it returns or throws.
    //
    // wait asks for the program's own keyboard messages to be handled after every event.
    // Our panels never take the keyboard focus, so none of the events sent here can come
    // back to this program: there is never anything to handle, and the flag changes nothing.
    // It stays so that the callers read as the algorithm they follow.
    bool SendKeys(std::string_view keys, bool wait);

    // Finds a top-level window titled exactly title, else the first whose title begins
    // with title (ignoring the case of a-z), and asks it to activate and restore itself.
    // An empty title names no window: false without searching.
    bool ActivateWindowByTitle(const std::string& title);

    // Brings the panel's target window to the front before a clicked key is sent. The
    // panels never take the focus, so with no target (the empty title) the focus is already
    // where the key must go and nothing is done; with a target, only that window is
    // activated (an Alt+Tab afterwards would move the focus away from it again).
    void ReturnFocusToTarget(const std::string& targetTitle);

private:
    Platform& m_platform;
    MessageSink& m_messages;
};

}  // namespace dwell
