#pragma once
// What the application launcher and its custom-application setup share: the file chooser of
// their "..." buttons, the rule that turns a chosen path into one word of a command line,
// and a message sink of a window's own.
//
// The chooser must not block the on-screen keyboards: a user who cannot type without them
// may have to type a file name into it. So it is modal to the window that opened it only,
// and that window pauses its own delay clicks while it is open, not the keyboards'.

#include "base/Messages.h"
#include "kit/PanelContext.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QFileDialog;
class QWidget;

namespace dwell {

// Asks the user for a program file over parent; the chosen path, or nullopt on Cancel.
using FileChooser = std::function<std::optional<QString>(QWidget* parent)>;

// The real chooser: a file-open dialog titled openapp::kChooserTitle, modal to parent's
// window only, above the panels, with "All files" as its first filter.
std::optional<QString> chooseProgramFile(QWidget* parent);
// That dialog, not yet shown.
std::unique_ptr<QFileDialog> makeProgramChooser(QWidget* parent);

// path as one word of a command line: unchanged when no character of it is special to
// the word splitting of a command line (blanks, quotes, backslashes), otherwise in single
// quotes, each single quote of it written as '\''.
QString commandWord(const QString& path);

// Runs the chooser over parent while a ModalScope on messages is open, so that the
// window's delay clicks pause and the control that opened it waits for the pointer to
// leave. The chosen path as a command word (commandWord), or nullopt on Cancel.
std::optional<QString> pickProgram(const FileChooser& chooser, QWidget* parent,
                                   MessageSink& messages);

// A message sink of one window's own, stacked on the program's sink. A box shown through it
// is shown by the program's sink as before (and pauses every panel while it is open); a
// window opened under a ModalScope on it pauses only the delay clicks of the window that
// owns it.
class LayeredMessages : public MessageSink {
public:
    explicit LayeredMessages(MessageSink& outer) : m_outer(outer) {}

protected:
    bool present(Box kind, const std::string& caption, const std::string& text) override;

private:
    MessageSink& m_outer;
};

// The sink as a base of the window that owns it, listed before the panel base so that the
// sink is built before the panel uses it and outlives the panel's last leave event.
class OwnMessages {
protected:
    explicit OwnMessages(MessageSink& outer) : m_ownMessages(outer) {}
    // context with this window's own sink in place of the program's.
    PanelContext withOwnMessages(const PanelContext& context)
    {
        return {context.platform, m_ownMessages, context.settings, context.windows};
    }

private:
    LayeredMessages m_ownMessages;
};

}  // namespace dwell
