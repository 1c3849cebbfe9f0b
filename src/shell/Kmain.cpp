#include "shell/Kmain.h"

#include "kit/NotifyIcon.h"
#include "launchers/ProgramStart.h"
#include "platform/Platform.h"
#include "shell/Panels.h"
#include "shell/Pictures.h"
#include "shell/StayOnTop.h"
#include "shell/about.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

namespace dwell {

namespace {

using color::clInfoBk;
using color::clLime;
using color::clSkyBlue;
using feedback::kNone;
using feedback::kRedOnBoth;
using feedback::kRedOnDelay;

// What a launcher button does, on a click and on a rest alike.
enum class Does { RollToggle, SwitchKeyboard, ShowPanel, StartClickdeck, Exit };

// One of the program's panels, as the launcher shows it (null until it is created).
using PanelOf = QWidget* (*)(const Panels&);
template <auto member>
QWidget* panelOf(const Panels& panels)
{
    return (panels.*member).get();
}

struct LauncherButton {
    const char* name;
    QRect geometry;
    const char* caption;
    TColor resting;
    ShapeButton::Shape shape;
    QPixmap (*picture)(qreal dpr);
    const char* tag;
    Does does;
    PanelOf panel;  // the panel it switches to or shows
    Feedback feedback;
    // It opens or starts something: a rest acts once, not again every delay.
    bool oncePerRest;
};

constexpr auto Rectangle = ShapeButton::Rectangle;
constexpr auto RoundRect = ShapeButton::RoundRect;

// The launcher's layout (client coordinates) and what each button does.
const LauncherButton kButtons[] = {
    // clang-format off
    {"BtnRoll",      {16, 7, 153, 26},  "Dwellpad",                clSkyBlue, Rectangle, nullptr,                "roll",      Does::RollToggle,     nullptr,                     kRedOnDelay, false},
    {"BtnKFull",     {16, 40, 73, 57},  "Normal",                  clInfoBk,  RoundRect, pictures::keyboard,     "kfull",     Does::SwitchKeyboard, panelOf<&Panels::KFull>,     kRedOnDelay, true},
    {"BtnKType",     {96, 40, 73, 57},  "Type Only",               clInfoBk,  RoundRect, pictures::keyCaps,      "ktype",     Does::SwitchKeyboard, panelOf<&Panels::KType>,     kRedOnDelay, true},
    {"BtnKFunction", {16, 104, 73, 57}, "Function",                clInfoBk,  RoundRect, pictures::functionKeys, "kfunction", Does::SwitchKeyboard, panelOf<&Panels::Kfunction>, kRedOnDelay, true},
    {"BtnKNumpad",   {96, 104, 73, 57}, "Numpad",                  clInfoBk,  RoundRect, pictures::calculator,   "knumpad",   Does::SwitchKeyboard, panelOf<&Panels::KNumPad>,   kRedOnDelay, true},
    {"BtnKOpenApp",  {16, 168, 73, 81}, "Open\r\nApplication\r\n", clInfoBk,  RoundRect, pictures::computer,     "kopenapp",  Does::ShowPanel,      panelOf<&Panels::OpenApp>,   kRedOnBoth,  true},
    {"BtnKopenWeb",  {96, 168, 73, 81}, "Open Web",                clInfoBk,  RoundRect, pictures::globe,        "kopenweb",  Does::ShowPanel,      panelOf<&Panels::WWW>,       kRedOnDelay, true},
    {"BtnMouse",     {16, 256, 73, 57}, "Mouse",                   clInfoBk,  RoundRect, pictures::mouse,        "mouse",     Does::StartClickdeck, nullptr,                     kRedOnBoth,  true},
    {"BtnAbout",     {96, 264, 73, 17}, "About",                   clLime,    RoundRect, nullptr,                "about",     Does::ShowPanel,      panelOf<&Panels::About>,     kNone,       true},
    {"BtnExit",      {96, 288, 73, 17}, "Exit",                    clLime,    RoundRect, nullptr,                "exit",      Does::Exit,           nullptr,                     kNone,       true},
    // clang-format on
};

// A caption's "\r\n" is one line break for the painter.
QString captionText(const char* caption)
{
    QString text = QString::fromUtf8(caption);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

}  // namespace

TFormKMain::TFormKMain(const PanelContext& context, const Panels& panels, QWidget* parent)
    : DwellPanel(context, QStringLiteral("Main"), kClientSize, color::clHighlight,
                 WindowKind::ToolNoFocus, parent),
      m_panels(panels),
      m_stayOnTop(new StayOnTop(*this, messages(),
                                [this](const std::function<void()>& raise) { guarded(raise); })),
      m_trayIcon(nullptr)
{
    setPlacementRole(PlacementRole::Launcher);
    setHome(kPosition);

    const auto actionOf = [this](const LauncherButton& b) -> Action {
        switch (b.does) {
        case Does::RollToggle:
            return [this] { rollToggle(); };
        case Does::SwitchKeyboard:
            return [this, &b] {
                makeOtherPanels();
                switchKeyboard(b.panel(m_panels));
            };
        case Does::ShowPanel:
            return [this, &b] {
                makeOtherPanels();
                showPanel(b.panel(m_panels));
            };
        case Does::StartClickdeck:
            return [this] { startClickdeck(); };
        case Does::Exit:
            return [this] { exitProgram(); };
        }
        return {};
    };
    // Bind order is the tick's compare order.
    for (const LauncherButton& b : kButtons) {
        ShapeButton* button = addButton(b.name, b.geometry, captionText(b.caption), b.resting,
                                        b.shape, ShapeButton::Highlight);
        if (b.picture)
            button->setGlyph(b.picture(devicePixelRatioF()));
        bind(button, b.tag, b.resting, actionOf(b), b.feedback);
        if (b.oncePerRest)
            actOncePerRest({b.tag});
    }

    m_trayIcon = new NotifyIcon(platform(), pictures::trayIcon(), QStringLiteral("Dwellpad"), this);
    connect(m_trayIcon, &NotifyIcon::doubleClicked, this, &TFormKMain::TrayIconDoubleClick);
}

TFormKMain::~TFormKMain() = default;

void TFormKMain::otherPanelsCreated()
{
    for (const LauncherButton& b : kButtons)
        if (b.panel)
            if (QWidget* panel = b.panel(m_panels))
                m_stayOnTop->watch(panel);
}

void TFormKMain::makeOtherPanels()
{
    if (!m_panels.KFull && m_makeOtherPanels)
        m_makeOtherPanels();
}

QTimer* TFormKMain::timerTop() const
{
    return m_stayOnTop->timer();
}

QWidget* TFormKMain::lastActivePanel() const
{
    return m_stayOnTop->lastActive();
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
    for (QWidget* panel : {m_panels.KFull.get(), m_panels.KType.get(), m_panels.KNumPad.get(),
                           m_panels.Kfunction.get()})
        if (panel != keyboard)
            closePanel(panel);
    showPanel(keyboard);
}

void TFormKMain::TimerTopTimer()
{
    m_stayOnTop->tick();
}

void TFormKMain::TrayIconDoubleClick()
{
    m_stayOnTop->raiseNow();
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
