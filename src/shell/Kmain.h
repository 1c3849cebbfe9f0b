#pragma once
// TFormKMain, the launcher: the program's main window, from which every other panel is
// opened. Ten buttons, a roll toggle, the notification-area icon and the stay-on-top timer.

#include "delayclick/DwellPanel.h"
#include "shell/RaisePacer.h"

#include <QElapsedTimer>

#include <functional>
#include <memory>
#include <string>

class QAbstractNativeEventFilter;
class QTimer;

namespace dwell {

class NotifyIcon;
class Platform;

// The panels the launcher shows and closes; all of them exist before the first click.
struct LauncherTargets {
    QWidget* KFull = nullptr;
    QWidget* KNumPad = nullptr;
    QWidget* KType = nullptr;
    QWidget* Kfunction = nullptr;
    QWidget* WWW = nullptr;
    QWidget* OpenApp = nullptr;
    QWidget* About = nullptr;
};

class TFormKMain : public DwellPanel {
    Q_OBJECT
public:
    static constexpr QSize kClientSize{182, 316};
    static constexpr QPoint kPosition{371, 147};
    static constexpr QSize kRolledUp{181, 39};
    static constexpr QSize kRolledDown{181, 319};

    explicit TFormKMain(const PanelContext& context, QWidget* parent = nullptr);
    ~TFormKMain() override;

    void setTargets(const LauncherTargets& targets);
    // Creates the other panels (and hands them over through setTargets) when a button needs
    // them before they exist: the program creates them after the launcher's first paint, and
    // a click in the launcher's first moment must not be lost.
    void setTargetsMaker(std::function<void()> make) { m_makeTargets = std::move(make); }
    const LauncherTargets& targets() const { return m_targets; }

    void FormShow() override;
    bool RolledUp() const { return m_rolledUp; }

    // The roll toggle: 181 x 39 (only the title shows) and back to 181 x 319.
    void rollToggle();
    // Keeps the program's last active visible panel in front, never taking the focus. Ticks
    // every 100 ms while anything may have covered it, else once a second (RaisePacer).
    void TimerTopTimer();
    void TrayIconDoubleClick();
    QTimer* timerTop() const { return m_timerTop; }
    NotifyIcon* trayIcon() const { return m_trayIcon; }
    // The panel TimerTop and the tray icon's double click raise: the one last shown or
    // activated, or the launcher once that one has been hidden.
    QWidget* lastActivePanel() const { return m_lastActive; }

    // Starts one more clickdeck: the copy next to this program when there is one, else
    // the one the search path finds. Failure is silent.
    void startClickdeck();
    // The command line that starts clickdeck from a program in folder: the quoted full
    // path of folder/clickdeck when that is an executable file, else the bare name.
    static std::string clickdeckCommandLine(const QString& folder);

signals:
    // The program is asked to end (Exit, or the launcher closed by the window manager).
    void exitRequested();
    // The launcher has been painted for the first time (emitted once, after the paint).
    void firstPainted();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closePanel(QWidget* panel);
    void makeTargets();
    void switchKeyboard(QWidget* keyboard);
    void exitProgram();
    // force: raise even when nothing changed since the last raise (an explicit request).
    void bringToFront(bool force);
    // Brings TimerTop's next tick to one tick from now at the latest.
    void hurryTimerTop();
    void watch(QWidget* panel);

    LauncherTargets m_targets;
    std::function<void()> m_makeTargets;
    bool m_rolledUp = false;
    QTimer* m_timerTop;
    NotifyIcon* m_trayIcon;
    QWidget* m_lastActive;
    bool m_painted = false;
    RaisePacer m_raisePacer;
    QElapsedTimer m_clock;
    std::unique_ptr<QAbstractNativeEventFilter> m_windowSystemNews;
};

}  // namespace dwell
