#include "kit/ChromePanel.h"

#include "base/Messages.h"
#include "kit/Bevel.h"
#include "kit/QtColors.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWindow>

namespace dwell {

namespace {

// A utility window of its own: Qt's tool windows are all transient for the program's
// client leader, and KWin hides the transient utility windows of a program that is not the
// active one, which a program that never takes the focus never is. A standalone window of
// the utility type has no taskbar entry either, and KWin always shows it.
constexpr const char* kXcbWindowTypeProperty = "_q_xcb_wm_window_type";
constexpr int kXcbUtilityWindowType = 0x20;

bool isUtility(ChromePanel::WindowKind kind)
{
    return kind == ChromePanel::WindowKind::ToolNoFocus
           || kind == ChromePanel::WindowKind::TakesFocus
           || kind == ChromePanel::WindowKind::Box
           || kind == ChromePanel::WindowKind::ToolOrdinary;
}

// Qt's X11 platform reads the window's type from this property whenever it applies the
// window's flags; the flags are applied again (a change and back) once the property is set,
// before the window is ever shown.
void makeStandaloneUtility(QWidget* panel)
{
    panel->winId();  // makes the window handle and its native window
    QWindow* window = panel->windowHandle();
    window->setProperty(kXcbWindowTypeProperty, kXcbUtilityWindowType);
    window->setFlags((panel->windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool);
    window->setFlags(panel->windowFlags());
}

Qt::WindowFlags flagsFor(ChromePanel::WindowKind kind, const WindowPolicy& windows)
{
    // A window no window manager handles: the compositor gives it no focus even when clicked.
    if (windows.bypassWindowManager
        && (kind == ChromePanel::WindowKind::ToolNoFocus
            || kind == ChromePanel::WindowKind::AppNoFocus))
        return Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool
               | Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint;
    switch (kind) {
    case ChromePanel::WindowKind::ToolNoFocus:
        return Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
               | Qt::WindowDoesNotAcceptFocus;
    case ChromePanel::WindowKind::TakesFocus:
    case ChromePanel::WindowKind::Box:
        return Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    case ChromePanel::WindowKind::AppNoFocus:
        return Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
               | Qt::WindowDoesNotAcceptFocus;
    case ChromePanel::WindowKind::ToolOrdinary:
        return Qt::Window | Qt::FramelessWindowHint;
    case ChromePanel::WindowKind::Ordinary:
        break;
    }
    return Qt::Window | Qt::FramelessWindowHint;
}

// Pixels the pointer moves with the button held before a drag starts.
constexpr int kDragDistance = 3;

}  // namespace

ChromePanel::ChromePanel(const PanelContext& context, const QString& title, QSize clientSize,
                         TColor formColor, WindowKind kind, QWidget* parent)
    : QWidget(parent, flagsFor(kind, context.windows)), m_context(context), m_kind(kind),
      m_formColor(formColor)
{
    setWindowTitle(title);
    // Before the window is made: Qt reads it then (the window's user time of 0 tells the
    // window manager not to focus it when it maps).
    if (kind == WindowKind::ToolNoFocus || kind == WindowKind::AppNoFocus
        || kind == WindowKind::Box) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        // Qt shows tool tips only in the active window, and this panel is never active.
        setAttribute(Qt::WA_AlwaysShowToolTips);
    }
    if (isUtility(kind) && !context.windows.bypassWindowManager)
        makeStandaloneUtility(this);
    // A panel the window manager manages and that never takes the focus says so in the
    // window manager's own terms, before it first shows.
    if ((kind == WindowKind::ToolNoFocus || kind == WindowKind::AppNoFocus)
        && !context.windows.bypassWindowManager)
        context.platform.declareNoInputWindow(winId());
    setClientSize(clientSize);
    setFont(panelFont());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(formColor));
    setPalette(pal);
    setAutoFillBackground(true);
    m_bevel = new Bevel(this, Bevel::Raised, true);
}

ChromePanel::~ChromePanel() = default;

void ChromePanel::setHome(QPoint home)
{
    m_home = home;
    m_dragged = false;
    // A hidden panel is placed when it is shown.
    if (!isVisible() || !placeAgain())
        move(home);
}

bool ChromePanel::placeAgain()
{
    QEvent request(placeEventType());
    return QCoreApplication::sendEvent(this, &request);
}

QEvent::Type ChromePanel::placeEventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool ChromePanel::event(QEvent* event)
{
    // Reaching the panel, the request found no placement to answer it.
    if (event->type() == placeEventType())
        return false;
    return QWidget::event(event);
}

void ChromePanel::setClientSize(QSize size)
{
    setFixedSize(size);
}

ShapeButton* ChromePanel::addButton(const char* name, QRect geometry, QString caption,
                                    TColor resting, ShapeButton::Shape shape,
                                    ShapeButton::ShadeStyle shade)
{
    auto* b = new ShapeButton(this);
    b->setObjectName(QString::fromUtf8(name));
    b->setGeometry(geometry);
    b->setCaption(caption);
    b->setColor(resting);
    b->setShape(shape);
    b->setShadeStyle(shade);
    return b;
}

ShapeButton* ChromePanel::button(const char* name) const
{
    return findChild<ShapeButton*>(QString::fromUtf8(name));
}

void ChromePanel::guarded(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        m_context.messages.showError(errorBoxText(e));
    }
}

void ChromePanel::mousePressEvent(QMouseEvent* event)
{
    // Every empty spot of a borderless panel is its caption: dragging from there moves it.
    if (event->button() == Qt::LeftButton)
        m_pressPoint = event->globalPosition().toPoint();
    event->accept();
}

void ChromePanel::mouseMoveEvent(QMouseEvent* event)
{
    // The move starts once the pointer has moved with the button held, not at the press:
    // a window manager asked to move on a press whose release has already gone by keeps
    // moving the panel with the pointer until the next click.
    if (!(event->buttons() & Qt::LeftButton) || !m_pressPoint)
        return;
    if ((event->globalPosition().toPoint() - *m_pressPoint).manhattanLength() < kDragDistance)
        return;
    // Where the user puts it, it stays.
    m_dragged = true;
    if (windowFlags() & Qt::X11BypassWindowManagerHint) {
        // No window manager moves a panel that bypasses it: it follows the pointer itself.
        move(pos() + event->globalPosition().toPoint() - *m_pressPoint);
        m_pressPoint = event->globalPosition().toPoint();
        return;
    }
    m_pressPoint.reset();
    if (QWindow* w = windowHandle())
        w->startSystemMove();
}

// A panel that appears, moves or changes size may now lie under a pointer that stayed still:
// none of its controls may take that for a move onto it. (A hidden panel's moves and resizes
// reach it when it is shown, where the show notes the pointer once.)
void ChromePanel::showEvent(QShowEvent* event)
{
    HoverControl::notePointerStill();
    QWidget::showEvent(event);
}

void ChromePanel::moveEvent(QMoveEvent* event)
{
    if (isVisible())
        HoverControl::notePointerStill();
    QWidget::moveEvent(event);
}

void ChromePanel::resizeEvent(QResizeEvent* event)
{
    if (isVisible())
        HoverControl::notePointerStill();
    QWidget::resizeEvent(event);
}

void ChromePanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPoint.reset();
    event->accept();
}

bool hasTaskbarEntry(const QWidget* window)
{
    if (window->windowType() == Qt::Tool)
        return false;
    const QWindow* handle = window->windowHandle();
    return !handle || handle->property(kXcbWindowTypeProperty) != kXcbUtilityWindowType;
}

void showPanel(QWidget* panel)
{
    if (!panel)
        return;
    panel->show();
    panel->raise();
}

}  // namespace dwell
