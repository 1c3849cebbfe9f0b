#include "kit/PanelPlacement.h"

#include "kit/ChromePanel.h"
#include "kit/HoverControl.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace dwell {

namespace {

using Role = ChromePanel::PlacementRole;

constexpr const char* kControlProperty = "_dwell_control";

// The windows of the program that the placement knows: panels, boxes and dialogs, not the
// tool tips, menus and lists that pop up from them.
bool isSuiteWindow(const QWidget* w)
{
    if (!w->isWindow())
        return false;
    switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

Role roleOf(const QWidget* window)
{
    if (const auto* panel = qobject_cast<const ChromePanel*>(window))
        return panel->placementRole();
    // Qt's own dialogs (the file chooser) are typed into with the keyboards.
    if (qobject_cast<const QDialog*>(window))
        return Role::BesideKeyboard;
    return Role::Panel;
}

const QWidget* dockedTo(const QWidget* window)
{
    const auto* panel = qobject_cast<const ChromePanel*>(window);
    return panel ? panel->dockedTo() : nullptr;
}

bool isControl(const QWidget* w)
{
    return qobject_cast<const HoverControl*>(w) || w->focusPolicy() != Qt::NoFocus
           || w->property(kControlProperty).toBool();
}

void collectControls(const QWidget* window, const QWidget* parent, std::vector<QRect>& out)
{
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow() || !w->isVisibleTo(window))
            continue;
        if (isControl(w)) {
            // Its parts (a list's scroll bars, a box's field) lie inside it.
            const QRect r = QRect(w->mapTo(window, QPoint(0, 0)), w->size()) & window->rect();
            if (!r.isEmpty())
                out.push_back(r);
            continue;
        }
        collectControls(window, w, out);
    }
}

// Whether other does not act while window is open: window is modal to it.
bool blocks(const QWidget* window, const QWidget* other)
{
    if (window->windowModality() == Qt::NonModal)
        return false;
    for (const QWidget* p = window->parentWidget(); p; p = p->window()->parentWidget())
        if (p->window() == other)
            return true;
    return false;
}

// Device pixels to logical ones, rounded outward so that nothing of a control is lost.
QRect toLogical(const PixelRect& r, qreal ratio)
{
    const int left = int(std::floor(r.x / ratio)), top = int(std::floor(r.y / ratio));
    const int right = int(std::ceil((r.x + r.width) / ratio));
    const int bottom = int(std::ceil((r.y + r.height) / ratio));
    return {left, top, right - left, bottom - top};
}

PixelRect toDevice(const QRect& r, qreal ratio)
{
    const int left = int(std::floor(r.x() * ratio)), top = int(std::floor(r.y() * ratio));
    const int right = int(std::ceil((r.x() + r.width()) * ratio));
    const int bottom = int(std::ceil((r.y() + r.height()) * ratio));
    return {left, top, right - left, bottom - top};
}

QRect screenUnderPointer(const QWidget* window)
{
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

}  // namespace

std::vector<QRect> controlRects(const QWidget* window)
{
    std::vector<QRect> out;
    collectControls(window, window, out);
    return out;
}

void markAsControl(QWidget* widget)
{
    widget->setProperty(kControlProperty, true);
}

struct PanelPlacement::Seen {
    std::vector<placement::Other> others;
    // The open keyboard's frame: this program's, else the other program's.
    std::optional<QRect> keyboard;
};

PanelPlacement::PanelPlacement(std::unique_ptr<PanelWindows> windows, std::string program)
    : m_windows(std::move(windows)), m_program(std::move(program))
{
    QCoreApplication::instance()->installEventFilter(this);
}

PanelPlacement::~PanelPlacement()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

PanelPlacement::Seen PanelPlacement::look(const QWidget* window) const
{
    Seen seen;
    std::set<WindowId> own;
    std::optional<QRect> otherKeyboard;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w->internalWinId())
            own.insert(WindowId(w->internalWinId()));
        if (w == window || !isSuiteWindow(w) || !w->isVisible() || w->isMinimized()
            || blocks(window, w) || dockedTo(w) == window)
            continue;
        placement::Other other;
        // Where the program put it: the platform window's own idea of its place can lag
        // behind (it was seen at 0, 0 under openbox while the window lay elsewhere).
        const QPoint origin = w->geometry().topLeft();
        for (const QRect& r : controlRects(w))
            other.controls.push_back(r.translated(origin));
        other.frame = w->frameGeometry();
        const Role role = roleOf(w);
        other.keepUncovered = role == Role::Launcher;
        if (role == Role::Keyboard && !seen.keyboard)
            seen.keyboard = w->frameGeometry();
        seen.others.push_back(std::move(other));
    }
    if (!m_windows)
        return seen;
    const qreal ratio = window->devicePixelRatioF();
    for (const SuiteWindow& s : m_windows->list()) {
        if (own.count(s.window))
            continue;
        placement::Other other;
        const QRect client = toLogical(s.client, ratio);
        for (const PixelRect& c : s.notice.controls) {
            const QRect r =
                toLogical({s.client.x + c.x, s.client.y + c.y, c.width, c.height}, ratio) & client;
            if (!r.isEmpty())
                other.controls.push_back(r);
        }
        other.frame = toLogical(s.frame, ratio);
        other.keepUncovered = s.notice.flags & PanelNotice::KeepUncovered;
        if ((s.notice.flags & PanelNotice::Keyboard) && !otherKeyboard)
            otherKeyboard = toLogical(s.frame, ratio);
        seen.others.push_back(std::move(other));
    }
    if (!seen.keyboard)
        seen.keyboard = otherKeyboard;
    return seen;
}

QRect PanelPlacement::homeOf(QWidget* window, QSize frameSize, const Seen& seen) const
{
    const QRect screen = screenUnderPointer(window);
    if (roleOf(window) == Role::BesideKeyboard && seen.keyboard)
        return placement::besideKeyboard(*seen.keyboard, frameSize, screen);
    if (const auto* panel = qobject_cast<const ChromePanel*>(window))
        return {panel->home(), frameSize};
    // Where Qt puts a dialog: over the middle of the window it belongs to.
    const QWidget* parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QRect over = parent ? parent->frameGeometry() : screen;
    return {over.center() - QPoint(frameSize.width() / 2, frameSize.height() / 2), frameSize};
}

QMargins PanelPlacement::marginsOf(const QWidget* window, bool& guessed)
{
    guessed = false;
    if (window->windowFlags() & (Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint))
        return {};
    if (const QWindow* handle = window->windowHandle()) {
        const QMargins margins = handle->frameMargins();
        if (!margins.isNull()) {
            m_knownMargins = margins;
            return margins;
        }
    }
    // A window that has never been shown has no frame yet: the one a window manager gave
    // another window, else one of the style's title bars.
    guessed = true;
    if (m_knownMargins)
        return *m_knownMargins;
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int border = window->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    return {border, title + border, border, border};
}

void PanelPlacement::place(QWidget* window, bool beneath)
{
    if (const auto* panel = qobject_cast<const ChromePanel*>(window); panel && panel->dragged())
        return;
    bool guessed = false;
    const QMargins margins = marginsOf(window, guessed);
    QSize frameSize = window->size().grownBy(margins);
    const Seen seen = look(window);
    const QRect screen = screenUnderPointer(window);
    QRect home = homeOf(window, frameSize, seen);
    // A panel docked below it (a candidate strip) is placed with it, where there is room for
    // it below; at the screen's bottom edge (a rolled-up keyboard) it docks above instead.
    if (const auto* chrome = qobject_cast<const ChromePanel*>(window);
        chrome && chrome->claimedBelow() > 0
        && home.bottom() + chrome->claimedBelow() <= screen.bottom()) {
        frameSize += QSize(0, chrome->claimedBelow());
        home = homeOf(window, frameSize, seen);
    }
    placement::Request request{home, screen, seen.others, std::nullopt};
    // A window shown is raised above the others, unless it is not kept on top; one placed
    // again keeps its place in the stack.
    if (beneath || !(window->windowFlags() & Qt::WindowStaysOnTopHint)) {
        QRect bounds;
        for (const QRect& r : controlRects(window))
            bounds |= r;
        if (!bounds.isEmpty())
            request.controlsBeneath = bounds.translated(margins.left(), margins.top());
    }
    const placement::Outcome outcome = placement::place(request);
    if (outcome.covered > 0)
        std::fprintf(stderr,
                     "%s: no place on the screen leaves every control of the other windows free "
                     "for \"%s\": it covers %d of them there\n",
                     m_program.c_str(), qPrintable(window->windowTitle()), outcome.covered);
    const QPoint client = outcome.topLeft + QPoint(margins.left(), margins.top());
    // Placed by its inside: what Qt knows of the frame before the window is on the screen
    // is not what it uses to move it.
    const QRect inside(client, window->size());
    window->setGeometry(inside);
    // The platform window may think itself elsewhere than the widget (it was seen at 0, 0
    // under openbox while the panel lay at its place), and a resize, as a roll makes, then
    // moves the panel there: it is told the place too.
    if (QWindow* handle = window->windowHandle(); handle && window->isVisible())
        handle->setGeometry(inside);
    if (guessed) {
        std::erase_if(m_guessed,
                      [&](const auto& entry) { return !entry.first || entry.first == window; });
        m_guessed.emplace_back(window, margins);
    }
}

void PanelPlacement::publish(QWidget* window)
{
    if (!m_windows || !window->internalWinId())
        return;
    PanelNotice notice;
    const Role role = roleOf(window);
    if (role == Role::Launcher)
        notice.flags |= PanelNotice::KeepUncovered;
    if (role == Role::Keyboard)
        notice.flags |= PanelNotice::Keyboard;
    const qreal ratio = window->devicePixelRatioF();
    for (const QRect& r : controlRects(window))
        notice.controls.push_back(toDevice(r, ratio));
    m_windows->publish(WindowId(window->internalWinId()), notice);
}

void PanelPlacement::publishSoon(QWidget* window)
{
    if (!m_windows)
        return;
    for (const QPointer<QWidget>& w : m_toPublish)
        if (w == window)
            return;
    m_toPublish.emplace_back(window);
    if (m_toPublish.size() == 1)
        QTimer::singleShot(0, this, &PanelPlacement::publishPending);
}

void PanelPlacement::publishPending()
{
    const auto pending = std::exchange(m_toPublish, {});
    for (const QPointer<QWidget>& w : pending)
        if (w && w->isVisible())
            publish(w);
}

bool PanelPlacement::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Resize && type != QEvent::Paint
        && type != ChromePanel::placeEventType())
        return false;
    if (!watched->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!isSuiteWindow(window))
        return false;

    if (type == ChromePanel::placeEventType()) {
        place(window, true);
        publishSoon(window);
        return true;
    }
    if (type == QEvent::Show) {
        // A show by the program, before the window reaches the screen (un-minimising is
        // the system's).
        if (event->spontaneous())
            return false;
        if ((qobject_cast<ChromePanel*>(window) && !dockedTo(window))
            || qobject_cast<QDialog*>(window))
            place(window);
        // Told before the window is mapped: the other program sees its controls at once.
        publish(window);
        return false;
    }
    if (type == QEvent::Resize) {
        if (window->isVisible())
            publishSoon(window);  // a roll: its controls changed
        return false;
    }
    // The first paint comes once the window is on the screen, in the frame its window manager
    // gave it: a window placed with a guessed frame is placed again in its real one.
    for (auto it = m_guessed.begin(); it != m_guessed.end(); ++it) {
        if (it->first != window)
            continue;
        const QMargins guessed = it->second;
        m_guessed.erase(it);
        const QWindow* handle = window->windowHandle();
        if (handle && !handle->frameMargins().isNull() && handle->frameMargins() != guessed) {
            m_knownMargins = handle->frameMargins();
            QPointer<QWidget> later(window);
            QTimer::singleShot(0, this, [this, later] {
                if (later && later->isVisible())
                    place(later);
            });
        }
        break;
    }
    return false;
}

}  // namespace dwell
