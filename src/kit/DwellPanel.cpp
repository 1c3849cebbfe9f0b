#include "kit/DwellPanel.h"

#include "kit/Bevel.h"
#include "kit/QtColors.h"
#include "kit/QtMessageSink.h"
#include "settings/Settings.h"

#include <QMouseEvent>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include <set>
#include <utility>

namespace dwell {

namespace {

Qt::WindowFlags flagsFor(DwellPanel::WindowKind kind)
{
    switch (kind) {
    case DwellPanel::WindowKind::ToolNoFocus:
        return Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool
               | Qt::WindowDoesNotAcceptFocus;
    case DwellPanel::WindowKind::TakesFocus:
        return Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool;
    case DwellPanel::WindowKind::Ordinary:
        break;
    }
    return Qt::Window | Qt::FramelessWindowHint;
}

constexpr const char* kModeBoxTag = "Delay";
// Pixels the pointer moves with the button held before a drag starts.
constexpr int kDragDistance = 3;
constexpr const char* kDownTag = "DOWNTIME";
constexpr const char* kUpTag = "UPTIME";

}  // namespace

DwellPanel::DwellPanel(const QString& title, QSize clientSize, TColor formColor, WindowKind kind,
                       Settings* settings, QWidget* parent)
    : QWidget(parent, flagsFor(kind)),
      m_ownSettings(settings ? nullptr : std::make_unique<Settings>(Settings::defaultPath())),
      m_settings(settings ? settings : m_ownSettings.get()),
      m_delayClick(std::make_unique<DelayClick>(*m_settings)),
      m_kind(kind),
      m_formColor(formColor),
      m_timerClick(new QTimer(this))
{
    setWindowTitle(title);
    if (kind == WindowKind::ToolNoFocus)
        setAttribute(Qt::WA_ShowWithoutActivating);
    setClientSize(clientSize);
    setFont(panelFont());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(formColor));
    setPalette(pal);
    setAutoFillBackground(true);
    m_bevel = new Bevel(this, Bevel::Raised, true);

    m_timerClick->setObjectName(QStringLiteral("TimerClick"));
    m_timerClick->setInterval(1000);
    // A coarse timer may fire up to 5 % late; the dwell is counted in these ticks.
    m_timerClick->setTimerType(Qt::PreciseTimer);
    connect(m_timerClick, &QTimer::timeout, this, &DwellPanel::TimerClickTimer);

    m_delayClick->onTimerEnabled = [this](bool on) {
        if (on)
            m_timerClick->start();  // a full period from now
        else
            m_timerClick->stop();
    };
    m_delayClick->onActivate = [this](const std::string&) { activate(); };
}

DwellPanel::~DwellPanel() = default;

void DwellPanel::setClientSize(QSize size)
{
    setFixedSize(size);
}

ShapeButton* DwellPanel::addButton(const char* name, QRect geometry, QString caption,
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

void DwellPanel::bind(ShapeButton* button, std::string tag, TColor resting,
                      std::function<void()> onClick, std::function<void()> onDelay, Hover hover)
{
    m_bindings.push_back({button, std::move(tag), resting, hover, std::move(onClick),
                          std::move(onDelay)});
    connect(button, &ShapeButton::entered, this, [this, button] { enter(button); });
    connect(button, &ShapeButton::left, this, [this, button] { leave(button); });
    connect(button, &ShapeButton::clicked, this, [this, button] {
        const Binding* b = bindingOf(button);
        if (b && b->onClick)
            guarded(b->onClick);
    });
}

std::function<void()> DwellPanel::turnRedThen(ShapeButton* button, std::function<void()> action)
{
    return [button, action = std::move(action)] {
        button->setColor(color::clRed);
        if (action)
            action();
    };
}

CheckRadioBox* DwellPanel::addModeBox(const char* name, QRect geometry, QString caption)
{
    auto* box = new CheckRadioBox(this);
    box->setObjectName(QString::fromUtf8(name));
    box->setGeometry(geometry);
    box->setCaption(caption);
    box->setChecked(true);
    return box;
}

void DwellPanel::bindModeBox(CheckRadioBox* box, bool worksByHover)
{
    m_modeBox = box;
    m_delayClick->modeBoxChecked = [box] { return box->checked(); };
    if (!worksByHover)
        return;
    m_bindings.push_back({box, kModeBoxTag, 0, Hover::KeepColor, nullptr,
                          [box] { box->setChecked(!box->checked()); }});
    connect(box, &CheckRadioBox::entered, this, [this, box] { enter(box); });
    connect(box, &CheckRadioBox::left, this, [this, box] { leave(box); });
}

void DwellPanel::bindStepper(ShapeButton* down, TimePanel* time, ShapeButton* up)
{
    m_timePanel = time;
    m_delayClick->onDelayChanged = [time](int seconds) { time->setValue(seconds); };
    DelayClick& dc = *m_delayClick;
    // By delay click the limit is checked against the value just read at this tick, and
    // at the limit nothing happens, not even the red.
    auto byDelay = [&dc](ShapeButton* button, bool (DelayClick::*canStep)() const,
                         bool (DelayClick::*step)()) {
        return [&dc, button, canStep, step] {
            if (!(dc.*canStep)())
                return;
            button->setColor(color::clRed);
            (dc.*step)();
        };
    };
    bind(down, kDownTag, color::clYellow, [&dc] { dc.stepDown(); },
         byDelay(down, &DelayClick::canStepDown, &DelayClick::stepDown), Hover::Aqua);
    bind(up, kUpTag, color::clYellow, [&dc] { dc.stepUp(); },
         byDelay(up, &DelayClick::canStepUp, &DelayClick::stepUp), Hover::Aqua);
}

DwellPanel::Binding* DwellPanel::bindingOf(const QObject* control)
{
    return const_cast<Binding*>(std::as_const(*this).bindingOf(control));
}

const DwellPanel::Binding* DwellPanel::bindingOf(const QObject* control) const
{
    for (const Binding& b : m_bindings)
        if (b.control == control)
            return &b;
    return nullptr;
}

std::string DwellPanel::tagOf(const QObject* control) const
{
    const Binding* b = bindingOf(control);
    return b ? b->tag : std::string();
}

TColor DwellPanel::restingColor(const ShapeButton* button) const
{
    const Binding* b = bindingOf(button);
    return b ? b->resting : button->color();
}

void DwellPanel::setRestingColor(ShapeButton* button, TColor resting)
{
    Binding* b = bindingOf(button);
    if (!b) {
        button->setColor(resting);
        return;
    }
    b->resting = resting;
    if (m_hovered != button && b->hover != Hover::KeepColor)
        button->setColor(resting);
}

ShapeButton* DwellPanel::button(const char* name) const
{
    return findChild<ShapeButton*>(QString::fromUtf8(name));
}

void DwellPanel::enter(QObject* control)
{
    guarded([&] {
        Binding* b = bindingOf(control);
        if (!b)
            return;
        m_hovered = control;
        if (auto* button = qobject_cast<ShapeButton*>(control)) {
            if (b->hover == Hover::Yellow)
                button->setColor(color::clYellow);
            else if (b->hover == Hover::Aqua)
                button->setColor(color::clAqua);
        }
        m_delayClick->enter(b->tag);
    });
}

void DwellPanel::leave(QObject* control)
{
    guarded([&] {
        Binding* b = bindingOf(control);
        if (!b)
            return;
        if (m_hovered == control)
            m_hovered = nullptr;
        if (auto* button = qobject_cast<ShapeButton*>(control); button && b->hover != Hover::KeepColor)
            button->setColor(b->resting);
        m_delayClick->leave();
    });
}

void DwellPanel::TimerClickTimer()
{
    guarded([this] { m_delayClick->tick(); });
}

void DwellPanel::activate()
{
    // One comparison per tag in bind order, each against the hover tag as it is now: an
    // action may clear it, and then nothing after it matches.
    std::set<std::string> seen;
    for (size_t i = 0; i < m_bindings.size(); ++i) {
        const std::string tag = m_bindings[i].tag;
        if (!seen.insert(tag).second)
            continue;
        if (m_delayClick->hoverTag() != tag)
            continue;
        if (auto action = m_bindings[i].onDelay)
            action();
    }
}

void DwellPanel::FormShow()
{
    m_delayClick->show();
    if (m_timePanel)
        m_timePanel->setValue(m_delayClick->delaySeconds());
}

void DwellPanel::guarded(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        showErrorBox(e);
    }
}

void DwellPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Un-minimising is spontaneous; only a show by the program is the panel's show.
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

void DwellPanel::mousePressEvent(QMouseEvent* event)
{
    // Every empty spot of a borderless panel is its caption: dragging from there moves it.
    if (event->button() == Qt::LeftButton)
        m_pressPoint = event->globalPosition().toPoint();
    event->accept();
}

void DwellPanel::mouseMoveEvent(QMouseEvent* event)
{
    // The move starts once the pointer has moved with the button held, not at the press:
    // a window manager asked to move on a press whose release has already gone by keeps
    // moving the panel with the pointer until the next click.
    if (!(event->buttons() & Qt::LeftButton) || !m_pressPoint)
        return;
    if ((event->globalPosition().toPoint() - *m_pressPoint).manhattanLength() < kDragDistance)
        return;
    m_pressPoint.reset();
    if (QWindow* w = windowHandle())
        w->startSystemMove();
}

void DwellPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPoint.reset();
    event->accept();
}

}  // namespace dwell
