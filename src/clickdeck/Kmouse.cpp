#include "clickdeck/Kmouse.h"

#include "clickdeck/KmouseLayout.h"
#include "clickdeck/MouseControls.h"
#include "kit/FadingLabel.h"
#include "kit/ImageForm.h"
#include "kit/PanelPlacement.h"
#include "kit/QtColors.h"
#include "kit/TextPanel.h"
#include "platform/Platform.h"

#include <QCloseEvent>
#include <QPixmap>
#include <QTimer>

namespace dwell {

namespace {

QRect rectOf(const kmouse::Place& p)
{
    return {p.x, p.y, p.width, p.height};
}

}  // namespace

TFormMouse::TFormMouse(const PanelContext& context, QWidget* parent)
    : ChromePanel(context, QStringLiteral("Mouse"), {kmouse::kClientWidth, kmouse::kClientHeight},
                  color::clInfoBk, WindowKind::AppNoFocus, parent),
      m_timers(context.settings)
{
    setHome({kmouse::kFirstX, kmouse::kFirstY});

    buildPicture();
    buildControls();
    // Topmost (it overlaps no control): a step of its fade paints the label alone.
    m_mouseLabel->raise();
    wireTimers();
    m_status->setText(QString::fromStdString(m_timers.status()));
}

TFormMouse::~TFormMouse() = default;

void TFormMouse::buildPicture()
{
    m_background = new ImageForm(this);
    m_background->setObjectName(QStringLiteral("BgForm"));
    // Drawn for the screen's pixel ratio (the Scale setting included), so that it stays
    // sharp however large the panel is.
    m_background->setPicture(QPixmap::fromImage(mousepicture::draw(devicePixelRatioF())), false);
    // The window is the oval alone: a press outside it reaches the window behind. A window's
    // shape is given in the panel's own coordinates.
    m_background->setWindowRegion(mousepicture::region(mousepicture::draw()));

    m_leftLabel = new ShadowLabel(QStringLiteral("LEFT"), this);
    m_leftLabel->setObjectName(QStringLiteral("ShadowLabel1"));
    m_leftLabel->setGeometry(rectOf(kmouse::kLeftLabel));
    m_rightLabel = new ShadowLabel(QStringLiteral("RIGHT"), this);
    m_rightLabel->setObjectName(QStringLiteral("ShadowLabel2"));
    m_rightLabel->setGeometry(rectOf(kmouse::kRightLabel));

    m_mouseLabel = new FadingLabel(this);
    m_mouseLabel->setObjectName(QStringLiteral("FadingLabel1"));
    m_mouseLabel->setGeometry(rectOf(kmouse::kMouseLabel));
    m_mouseLabel->setText(QStringLiteral("MOUSE"));
    m_mouseLabel->setAlignment(Qt::AlignCenter);
    // Over the pale foot of the oval, in the titles' ink: the desktop's highlight colours
    // would fade out to nothing there.
    m_mouseLabel->setColors(kTitleInk, kTitleFadedInk);
    m_mouseLabel->setBetweenColors(16);
}

void TFormMouse::buildControls()
{
    m_leftGroup = new ButtonGroup(this);
    m_leftGroup->setObjectName(QStringLiteral("MouseLbtn"));
    m_leftGroup->setGeometry(rectOf(kmouse::kLeftGroup));
    m_leftGroup->setColor(color::clAqua);
    m_rightGroup = new ButtonGroup(this);
    m_rightGroup->setObjectName(QStringLiteral("MouseRbtn"));
    m_rightGroup->setGeometry(rectOf(kmouse::kRightGroup));

    for (const kmouse::Button& entry : kmouse::kButtons) {
        ButtonGroup* group = entry.inLeftGroup    ? m_leftGroup
                             : entry.inRightGroup ? m_rightGroup
                                                  : nullptr;
        auto* b = new MouseButton(this);
        QRect place = rectOf(entry.place);
        if (group) {
            group->addButton(b);
            place.translate(-group->pos());
        }
        b->setObjectName(QString::fromUtf8(entry.name));
        b->setGeometry(place);
        b->setCaption(QString::fromUtf8(entry.caption));
        b->setColor(entry.resting);
        b->setShape(ShapeButton::Rectangle);
        b->setShadeStyle(ShapeButton::Highlight);
        b->setWordWrap(true);
        b->fitCaption(font().pixelSize());
        m_buttons[static_cast<int>(entry.id)] = b;

        const PanelButton id = entry.id;
        const TColor resting = entry.resting;
        connect(b, &HoverControl::entered, this, [this, b, id] {
            guarded([&] {
                b->showEntered(ShapeButton::Hover::Yellow);
                m_hovered = b;
                m_timers.enter(id);
            });
        });
        connect(b, &HoverControl::left, this, [this, b, resting] {
            guarded([&] {
                b->showLeft(ShapeButton::Hover::Yellow, resting);
                m_timers.leave();
                if (m_hovered == b)
                    m_hovered = nullptr;
            });
        });
        connect(b, &MouseButton::anyButtonPressed, this, [b] { b->setColor(color::clRed); });
        connect(b, &HoverControl::clicked, this, [this, b, group, id] {
            guarded([&] {
                if (group)
                    group->press(b);
                m_timers.click(id);
            });
        });
    }
    control(PanelButton::BtnClose)->setToolTip(QStringLiteral("ปิดโปรแกรมจ้า"));

    // What the panel is about to click is read there: no other panel may hide it (a text
    // box is a control for the placement).
    m_status = new TextPanel(this, Bevel::Raised);
    m_status->setColors(color::clSilver, color::clBlack);
    m_status->setObjectName(QStringLiteral("PanelStatus"));
    m_status->setGeometry(rectOf(kmouse::kStatus));
}

void TFormMouse::wireTimers()
{
    for (int i = 0; i < kClickTimerCount; ++i) {
        auto* t = new QTimer(this);
        t->setTimerType(Qt::PreciseTimer);
        const auto which = static_cast<ClickTimer>(i);
        // Set once: the action timers keep the "Delay" read at creation.
        t->setInterval(m_timers.intervalMs(which));
        connect(t, &QTimer::timeout, this, [this, which] { fire(which); });
        m_qtimers[i] = t;
    }
    m_secondTimer = new QTimer(this);
    m_secondTimer->setTimerType(Qt::PreciseTimer);
    m_secondTimer->setInterval(1000);
    connect(m_secondTimer, &QTimer::timeout, this,
            [this] { guarded([this] { m_timers.secondPassed(); }); });
    m_pacingTimer = new QTimer(this);
    m_pacingTimer->setTimerType(Qt::PreciseTimer);
    m_pacingTimer->setInterval(ClickPacer::kGapMs);
    connect(m_pacingTimer, &QTimer::timeout, this, &TFormMouse::TimerPaceTimer);

    m_timers.onTimerEnabled = [this](ClickTimer which, bool enabled) {
        QTimer* t = timer(which);
        if (enabled)
            t->start();
        else
            t->stop();
        // Counted from the start of the first rest or action, stopped after the last.
        const bool counting = m_timers.secondsCount();
        if (counting && !m_secondTimer->isActive())
            m_secondTimer->start();
        else if (!counting)
            m_secondTimer->stop();
    };
    m_timers.onHoverProgress = [this](double fraction) {
        if (m_hovered)
            m_hovered->setDwellProgress(fraction);
    };
    m_timers.onMouseEvent = [this](uint32_t flags) { m_pacer.push(flags); };
    m_timers.onStatus = [this](const std::string& text) {
        m_status->setText(QString::fromStdString(text));
    };
    m_timers.onRelease = [this](PanelButton id) { control(id)->setLatched(false); };
    m_timers.onClose = [this] { close(); };

    m_pacer.onInject = [this](uint32_t flags) { platform().mouse_event(flags); };
    m_pacer.onTimerEnabled = [this](bool enabled) {
        if (enabled)
            m_pacingTimer->start();
        else
            m_pacingTimer->stop();
    };
}

void TFormMouse::fire(ClickTimer t)
{
    guarded([&] { m_timers.fire(t); });
}

void TFormMouse::TimerPaceTimer()
{
    m_pacer.tick();
}

void TFormMouse::shutDown()
{
    m_timers.stop();
    m_pacer.releaseAll();
}

void TFormMouse::closeEvent(QCloseEvent* event)
{
    shutDown();
    event->accept();
    emit closed();
}

}  // namespace dwell
