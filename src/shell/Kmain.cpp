#include "shell/Kmain.h"

#include "base/Messages.h"
#include "kit/NotifyIcon.h"
#include "launchers/ProgramStart.h"
#include "platform/Platform.h"
#include "shell/Pictures.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace dwell {

namespace {

using color::clInfoBk;
using color::clLime;
using color::clSkyBlue;

struct LauncherButton {
    const char* name;
    QRect geometry;
    const char* caption;
    TColor resting;
    ShapeButton::Shape shape;
    QPixmap (*picture)(qreal dpr);
};

// The launcher's layout (client coordinates).
const LauncherButton kButtons[] = {
    // clang-format off
    {"BtnRoll",      {16, 7, 153, 26},  "Dwellpad",                clSkyBlue, ShapeButton::Rectangle, nullptr},
    {"BtnKFull",     {16, 40, 73, 57},  "Normal",                  clInfoBk,  ShapeButton::RoundRect, pictures::keyboard},
    {"BtnKType",     {96, 40, 73, 57},  "Type Only",               clInfoBk,  ShapeButton::RoundRect, pictures::keyCaps},
    {"BtnKFunction", {16, 104, 73, 57}, "Function",                clInfoBk,  ShapeButton::RoundRect, pictures::functionKeys},
    {"BtnKNumpad",   {96, 104, 73, 57}, "Numpad",                  clInfoBk,  ShapeButton::RoundRect, pictures::calculator},
    {"BtnKOpenApp",  {16, 168, 73, 81}, "Open\r\nApplication\r\n", clInfoBk,  ShapeButton::RoundRect, pictures::computer},
    {"BtnKopenWeb",  {96, 168, 73, 81}, "Open Web",                clInfoBk,  ShapeButton::RoundRect, pictures::globe},
    {"BtnMouse",     {16, 256, 73, 57}, "Mouse",                   clInfoBk,  ShapeButton::RoundRect, pictures::mouse},
    {"BtnAbout",     {96, 264, 73, 17}, "About",                   clLime,    ShapeButton::RoundRect, nullptr},
    {"BtnExit",      {96, 288, 73, 17}, "Exit",                    clLime,    ShapeButton::RoundRect, nullptr},
    // clang-format on
};

// A caption's "\r\n" is one line break for the painter.
QString captionText(const char* caption)
{
    QString text = QString::fromUtf8(caption);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

class WindowSystemNews : public QAbstractNativeEventFilter {
public:
    explicit WindowSystemNews(std::function<void()> onEvent) : m_onEvent(std::move(onEvent)) {}
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (RaisePacer::mayHaveChangedStacking(eventType.toStdString(), message))
            m_onEvent();
        return false;
    }

private:
    std::function<void()> m_onEvent;
};

}  // namespace

TFormKMain::TFormKMain(const PanelContext& context, QWidget* parent)
    : DwellPanel(context, QStringLiteral("Main"), kClientSize, color::clHighlight,
                 WindowKind::ToolNoFocus, parent),
      m_timerTop(new QTimer(this)),
      m_trayIcon(nullptr),
      m_lastActive(this)
{
    setPlacementRole(PlacementRole::Launcher);
    setHome(kPosition);
    for (const LauncherButton& b : kButtons) {
        ShapeButton* button = addButton(b.name, b.geometry, captionText(b.caption), b.resting,
                                        b.shape, ShapeButton::Highlight);
        if (b.picture)
            button->setGlyph(b.picture(devicePixelRatioF()));
    }

    ShapeButton* roll = button("BtnRoll");
    ShapeButton* kfull = button("BtnKFull");
    ShapeButton* ktype = button("BtnKType");
    ShapeButton* kfunction = button("BtnKFunction");
    ShapeButton* knumpad = button("BtnKNumpad");
    ShapeButton* openApp = button("BtnKOpenApp");
    ShapeButton* openWeb = button("BtnKopenWeb");
    ShapeButton* mouse = button("BtnMouse");
    ShapeButton* about = button("BtnAbout");
    ShapeButton* exit = button("BtnExit");

    auto keyboard = [this](QWidget* const LauncherTargets::*which) {
        return [this, which] {
            makeTargets();
            switchKeyboard(m_targets.*which);
        };
    };
    auto show = [this](QWidget* const LauncherTargets::*which) {
        return [this, which] {
            makeTargets();
            showPanel(m_targets.*which);
        };
    };
    // Tags, click actions, delay-click actions and their feedback; bind order is the tick's
    // compare order.
    const auto rollAction = [this] { rollToggle(); };
    const auto exitAction = [this] { exitProgram(); };
    const auto mouseAction = [this] { startClickdeck(); };
    bind(roll, "roll", clSkyBlue, rollAction, rollAction, kRedOnDelay);
    bind(exit, "exit", clLime, exitAction, exitAction, kNoFeedback);
    bind(kfull, "kfull", clInfoBk, keyboard(&LauncherTargets::KFull),
         keyboard(&LauncherTargets::KFull), kRedOnDelay);
    bind(ktype, "ktype", clInfoBk, keyboard(&LauncherTargets::KType),
         keyboard(&LauncherTargets::KType), kRedOnDelay);
    bind(kfunction, "kfunction", clInfoBk, keyboard(&LauncherTargets::Kfunction),
         keyboard(&LauncherTargets::Kfunction), kRedOnDelay);
    bind(knumpad, "knumpad", clInfoBk, keyboard(&LauncherTargets::KNumPad),
         keyboard(&LauncherTargets::KNumPad), kRedOnDelay);
    bind(openWeb, "kopenweb", clInfoBk, show(&LauncherTargets::WWW), show(&LauncherTargets::WWW),
         kRedOnDelay);
    bind(openApp, "kopenapp", clInfoBk, show(&LauncherTargets::OpenApp),
         show(&LauncherTargets::OpenApp), kRedOnBoth);
    bind(mouse, "mouse", clInfoBk, mouseAction, mouseAction, kRedOnBoth);
    bind(about, "about", clLime, show(&LauncherTargets::About), show(&LauncherTargets::About),
         kNoFeedback);
    actOncePerRest({"kfull", "ktype", "kfunction", "knumpad", "kopenweb", "kopenapp", "mouse",
                    "about", "exit"});

    m_timerTop->setObjectName(QStringLiteral("TimerTop"));
    m_timerTop->setInterval(int(RaisePacer::kTickMs));
    connect(m_timerTop, &QTimer::timeout, this, &TFormKMain::TimerTopTimer);
    m_timerTop->start();

    m_trayIcon = new NotifyIcon(platform(), pictures::trayIcon(), QStringLiteral("Dwellpad"), this);
    connect(m_trayIcon, &NotifyIcon::doubleClicked, this, &TFormKMain::TrayIconDoubleClick);

    // An event of the window system that may have changed the stacking is news for the
    // stay-on-top timer; only its type is looked at.
    m_clock.start();
    m_windowSystemNews = std::make_unique<WindowSystemNews>([this] {
        if (m_raisePacer.windowSystemEvent(m_clock.elapsed()))
            hurryTimerTop();
    });
    QCoreApplication::instance()->installNativeEventFilter(m_windowSystemNews.get());

    watch(this);
}

TFormKMain::~TFormKMain()
{
    QCoreApplication::instance()->removeNativeEventFilter(m_windowSystemNews.get());
}

void TFormKMain::setTargets(const LauncherTargets& targets)
{
    m_targets = targets;
    for (QWidget* panel : {targets.KFull, targets.KNumPad, targets.KType, targets.Kfunction,
                           targets.WWW, targets.OpenApp, targets.About})
        if (panel)
            watch(panel);
}

void TFormKMain::makeTargets()
{
    if (!m_targets.KFull && m_makeTargets)
        m_makeTargets();
}

void TFormKMain::watch(QWidget* panel)
{
    panel->installEventFilter(this);
}

bool TFormKMain::eventFilter(QObject* watched, QEvent* event)
{
    // The panel last shown or activated is the one TimerTop keeps in front; once it is
    // hidden, the launcher is, as it is the one panel always showing.
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && w->isWindow()) {
        QWidget* next = m_lastActive;
        if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)
            next = w;
        else if (event->type() == QEvent::Hide && w == m_lastActive)
            next = this;
        if (next != m_lastActive) {
            m_lastActive = next;
            hurryTimerTop();
        }
    }
    return DwellPanel::eventFilter(watched, event);
}

void TFormKMain::FormShow()
{
    DwellPanel::FormShow();
    m_rolledUp = false;
}

void TFormKMain::rollToggle()
{
    if (m_rolledUp) {
        setClientSize(kRolledDown);
        m_rolledUp = false;
    } else {
        setClientSize(kRolledUp);
        m_rolledUp = true;
    }
    // Rolled down, it may now lie over another panel's controls.
    placeAgain();
}

void TFormKMain::closePanel(QWidget* panel)
{
    if (panel)
        panel->close();
}

void TFormKMain::switchKeyboard(QWidget* keyboard)
{
    // The other keyboards close first, in the launcher's fixed order, and then the chosen one
    // shows: it is placed where it covers no control of the panels that stay open, and the
    // keyboard it replaces is no longer one of them.
    for (QWidget* panel :
         {m_targets.KFull, m_targets.KType, m_targets.KNumPad, m_targets.Kfunction})
        if (panel != keyboard)
            closePanel(panel);
    showPanel(keyboard);
}

void TFormKMain::bringToFront(bool force)
{
    // Raising above a message box would hide the box the user must answer.
    if (messages().boxOpen() || QApplication::activeModalWidget()
        || QApplication::activePopupWidget())
        return;
    QWidget* panel = m_lastActive;
    if (!panel || !panel->isVisible() || !panel->isEnabled())
        return;
    if (!m_raisePacer.tick(panel, m_clock.elapsed()) && !force)
        return;
    // raise() restacks without activating: the application being typed into keeps the focus.
    panel->raise();
    // Qt only queues the request; it goes out with the program's next window-system traffic,
    // which on an idle desktop may be many seconds away. Waking the event loop sends it now.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

void TFormKMain::TimerTopTimer()
{
    guarded([this] { bringToFront(false); });
    // Nothing can need a raise before the pacer's next tick: the timer sleeps till then,
    // and news from the window system wakes it early.
    m_timerTop->start(int(m_raisePacer.nextTickInMs(m_clock.elapsed())));
}

void TFormKMain::hurryTimerTop()
{
    if (m_timerTop->remainingTime() > RaisePacer::kTickMs)
        m_timerTop->start(int(RaisePacer::kTickMs));
}

void TFormKMain::TrayIconDoubleClick()
{
    guarded([this] { bringToFront(true); });
}

std::string TFormKMain::clickdeckCommandLine(const QString& folder)
{
    const QString own = folder + QStringLiteral("/clickdeck");
    const QFileInfo info(own);
    if (!info.isFile() || !info.isExecutable())
        return "clickdeck";
    // Quoted as one word; inside double quotes a backslash keeps " \ $ ` literal.
    std::string quoted = "\"";
    for (char c : own.toStdString()) {
        if (c == '"' || c == '\\' || c == '$' || c == '`')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

void TFormKMain::startClickdeck()
{
    startProgram(platform(), clickdeckCommandLine(QCoreApplication::applicationDirPath()));
}

void TFormKMain::exitProgram()
{
    emit exitRequested();
    QCoreApplication::exit(0);
}

void TFormKMain::paintEvent(QPaintEvent* event)
{
    DwellPanel::paintEvent(event);
    if (m_painted)
        return;
    m_painted = true;
    // Queued: the paint is put on the screen before anything slow runs.
    QTimer::singleShot(0, this, &TFormKMain::firstPainted);
}

void TFormKMain::closeEvent(QCloseEvent* event)
{
    // The launcher is the main window: closing it ends the program.
    event->accept();
    exitProgram();
}

}  // namespace dwell
