#include "delayclick/DwellPanel.h"

#include "base/Messages.h"

#include <QCursor>
#include <QShowEvent>
#include <QTimer>

#include <set>
#include <utility>

namespace dwell {

namespace {

constexpr const char* kModeBoxTag = "Delay";
constexpr const char* kDownTag = "DOWNTIME";
constexpr const char* kUpTag = "UPTIME";

}  // namespace

DwellPanel::DwellPanel(const PanelContext& context, const QString& title, QSize clientSize,
                       TColor formColor, WindowKind kind, QWidget* parent)
    : ChromePanel(context, title, clientSize, formColor, kind, parent),
      m_delayClick(std::make_unique<DelayClick>(context.settings)),
      m_timerClick(new QTimer(this))
{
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

void DwellPanel::addBinding(Binding binding)
{
    HoverControl* control = binding.control;
    m_bindings.push_back(std::move(binding));
    connect(control, &HoverControl::entered, this, [this, control] { enter(control); });
    connect(control, &HoverControl::left, this, [this, control] { leave(control); });
    connect(control, &HoverControl::clicked, this, [this, control] {
        // While a box is open only its own buttons act.
        if (messages().boxOpen() && !actsWhileABoxIsOpen())
            return;
        guarded([&] {
            if (const Binding* b = bindingOf(control))
                run(*b, b->onClick, b->feedback.onClick);
        });
    });
}

void DwellPanel::bind(ShapeButton* button, std::string tag, TColor resting, Action onClick,
                      Action onDelay, Feedback feedback, Hover hover, std::function<bool()> canAct)
{
    addBinding({button, button, std::move(tag), resting, hover, feedback, std::move(canAct),
                std::move(onClick), std::move(onDelay)});
}

void DwellPanel::bind(ShapeButton* button, std::string tag, TColor resting,
                      const Action& onClickAndDelay, Feedback feedback, Hover hover,
                      std::function<bool()> canAct)
{
    bind(button, std::move(tag), resting, onClickAndDelay, onClickAndDelay, feedback, hover,
         std::move(canAct));
}

void DwellPanel::run(const Binding& b, const Action& action, Paint paint)
{
    if (b.canAct && !b.canAct())
        return;
    if (paint == Paint::Before && b.button)
        b.button->setColor(b.feedback.color);
    if (action)
        action();
    if (paint == Paint::After && b.button)
        b.button->setColor(b.feedback.color);
}

void DwellPanel::actOncePerRest(std::initializer_list<std::string> tags)
{
    m_oncePerRest.insert(tags.begin(), tags.end());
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
    m_delayClick->mayAct = [box](const std::string& tag) {
        return box->checked() || tag == kModeBoxTag;
    };
    if (!worksByHover)
        return;
    // Its click is the box's own flip; a delay click flips it the same way, in both states
    // (a rest turns resting back on), once per rest.
    addBinding({box, nullptr, kModeBoxTag, 0, Hover::KeepColor, kNoFeedback, {}, {}, [box] {
                    box->setChecked(!box->checked());
                }});
    actOncePerRest({kModeBoxTag});
}

void DwellPanel::bindStepper(ShapeButton* down, TextPanel* time, ShapeButton* up)
{
    m_timePanel = time;
    m_delayClick->onDelayChanged = [time](int seconds) { time->setValue(seconds); };
    DelayClick& dc = *m_delayClick;
    // By delay click the limit is checked against the value just read at this tick, and
    // at the limit nothing happens, not even the red.
    const auto stepDown = [&dc] { dc.stepDown(); };
    const auto stepUp = [&dc] { dc.stepUp(); };
    bind(down, kDownTag, color::clYellow, stepDown, kRedOnDelay, Hover::Aqua,
         [&dc] { return dc.canStepDown(); });
    bind(up, kUpTag, color::clYellow, stepUp, kRedOnDelay, Hover::Aqua,
         [&dc] { return dc.canStepUp(); });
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

void DwellPanel::enter(QObject* control)
{
    guarded([&] {
        Binding* b = bindingOf(control);
        if (!b)
            return;
        // Qt sends the control under the pointer a leave when a modal window opens and an
        // enter when it closes: entering the control that opened the box is no return.
        if (control != m_actedOn)
            m_waitForLeave = false;
        m_hovered = control;
        if (b->button)
            b->button->showEntered(b->hover);
        m_delayClick->enter(b->tag);
        showProgress();
    });
}

void DwellPanel::leave(QObject* control)
{
    guarded([&] {
        Binding* b = bindingOf(control);
        if (!b)
            return;
        const bool wasHovered = m_hovered == control;
        if (wasHovered)
            m_hovered = nullptr;
        // A box that opens over the control takes the pointer away from it: only a leave
        // after the box has closed is the user's, or one that took the pointer off the
        // control while the box was open (to answer a box shown elsewhere).
        if (!messages().boxOpen())
            m_waitForLeave = false;
        else if (wasHovered && pointerOutside(control))
            m_leftWhileBoxOpen = true;
        if (b->button)
            b->button->showLeft(b->hover, b->resting);
        m_delayClick->leave();
    });
}

void DwellPanel::showProgress()
{
    const Binding* b = m_hovered ? bindingOf(m_hovered) : nullptr;
    if (!b || !b->button)
        return;
    const int delay = m_delayClick->delaySeconds();
    const int gone = delay - m_delayClick->countdown();
    b->button->setDwellProgress(restsAct() && delay > 0 ? qreal(gone) / delay : 0);
}

bool DwellPanel::restsAct() const
{
    return !m_waitForLeave && (!messages().boxOpen() || actsWhileABoxIsOpen());
}

void DwellPanel::TimerClickTimer()
{
    guarded([this] {
        m_delayClick->tick();
        showProgress();
    });
}

bool DwellPanel::pointerOutside(const QObject* control)
{
    const auto* widget = qobject_cast<const QWidget*>(control);
    return widget && !widget->rect().contains(widget->mapFromGlobal(QCursor::pos()));
}

void DwellPanel::activate()
{
    if (!restsAct())
        return;
    QObject* const acting = m_hovered;
    m_leftWhileBoxOpen = false;
    const unsigned boxesBefore = messages().boxesOpened();
    bool once = false;
    // One comparison per tag in bind order, each against the hover tag as it is now: an
    // action may clear it, and then nothing after it matches.
    std::set<std::string> seen;
    for (size_t i = 0; i < m_bindings.size(); ++i) {
        const Binding& b = m_bindings[i];
        if (!seen.insert(b.tag).second)
            continue;
        if (m_delayClick->hoverTag() != b.tag)
            continue;
        // A copy: the action may rebind or change the panel.
        const Binding binding = b;
        once = once || m_oncePerRest.count(binding.tag) != 0;
        guarded([&] { run(binding, binding.onDelay, binding.feedback.onDelay); });
    }
    const bool boxOpened = messages().boxesOpened() != boxesBefore;
    if (once || boxOpened) {
        // The pointer taken to a box and away from the control has left it already.
        m_waitForLeave = !(boxOpened && m_leftWhileBoxOpen);
        m_actedOn = acting;
    }
}

void DwellPanel::FormShow()
{
    m_delayClick->show();
    if (m_timePanel)
        m_timePanel->setValue(m_delayClick->delaySeconds());
}

void DwellPanel::showEvent(QShowEvent* event)
{
    ChromePanel::showEvent(event);
    // Un-minimising is spontaneous; only a show by the program is the panel's show.
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

}  // namespace dwell
