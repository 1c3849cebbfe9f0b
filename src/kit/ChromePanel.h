#pragma once
// The chrome every panel of both programs shares: a borderless window of one of three kinds,
// a raised bevel filling it, the panel font and colour, the drag rule (a press on an empty
// spot moves the panel), and the guard that shows an error raised in a handler in the
// program's error box and lets the program go on. It knows nothing of delay clicks.

#include "base/Colors.h"
#include "kit/PanelContext.h"
#include "kit/ShapeButton.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace dwell {

class Bevel;

class ChromePanel : public QWidget {
    Q_OBJECT
public:
    // ToolNoFocus: frameless, on top, no taskbar entry, never takes the keyboard focus (the
    // keyboards, the launcher, the mouse panel). TakesFocus: the same but accepts the focus
    // (panels with text fields). Ordinary: a frameless normal window. ToolOrdinary: frameless
    // at the ordinary level (not on top), no taskbar entry, takes the focus (the credits).
    // AppNoFocus: a program's only window, with a taskbar entry, on top and never taking
    // the focus (the mouse panel). Box: on top, no taskbar entry, not focused when it
    // appears, focused when clicked into (the message box).
    enum class WindowKind { ToolNoFocus, TakesFocus, Ordinary, AppNoFocus, ToolOrdinary, Box };

    ChromePanel(const PanelContext& context, const QString& title, QSize clientSize,
                TColor formColor, WindowKind kind, QWidget* parent = nullptr);
    ~ChromePanel() override;

    const PanelContext& context() const { return m_context; }
    Platform& platform() const { return m_context.platform; }
    MessageSink& messages() const { return m_context.messages; }
    Settings& settings() const { return m_context.settings; }
    WindowKind windowKind() const { return m_kind; }
    TColor formColor() const { return m_formColor; }
    // The bevel that fills the client area (raised; a panel may lower it).
    Bevel* bevel() const { return m_bevel; }

    // A shape button at geometry (client coordinates) with the panel's font; its object
    // name is name.
    ShapeButton* addButton(const char* name, QRect geometry, QString caption, TColor resting,
                           ShapeButton::Shape shape = ShapeButton::RoundRect,
                           ShapeButton::ShadeStyle shade = ShapeButton::Highlight);
    // A child button by object name; nullptr when there is none.
    ShapeButton* button(const char* name) const;

    // Runs f through the error guard: a std::exception goes to the error box.
    void guarded(const std::function<void()>& f);

    // Sets the panel's client size (fixed: the window manager does not resize it).
    void setClientSize(QSize size);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    PanelContext m_context;
    WindowKind m_kind;
    TColor m_formColor;
    Bevel* m_bevel;
    std::optional<QPoint> m_pressPoint;
};

// Whether taskbars list the window: tool and utility windows they leave out.
bool hasTaskbarEntry(const QWidget* window);

// Shows a panel, or raises it when it is already showing.
void showPanel(QWidget* panel);

}  // namespace dwell
