#pragma once
// TFormKMain, the launcher: the program's main window, from which every other panel is
// opened. Ten buttons (one of them rolls it up), the notification-area icon and the
// stay-on-top timer.

#include "delayclick/DwellPanel.h"

#include <functional>
#include <string>

class QTimer;

namespace dwell {

class NotifyIcon;
struct Panels;
class StayOnTop;

class TFormKMain : public DwellPanel {
    Q_OBJECT
public:
    static constexpr QSize kClientSize{182, 316};
    static constexpr QPoint kPosition{371, 147};
    static constexpr QSize kRolledUp{181, 39};
    static constexpr QSize kRolledDown{181, 319};

    // panels: the program's panels, which the launcher shows and closes; the other panels
    // are null there until they are created.
    TFormKMain(const PanelContext& context, const Panels& panels, QWidget* parent = nullptr);
    ~TFormKMain() override;

    // The other panels now exist: they are kept in front as well.
    void otherPanelsCreated();
    // Creates the other panels (and tells otherPanelsCreated) when a button needs them before
    // they exist: the program creates them after the launcher's first paint, and a click in
    // the launcher's first moment must not be lost.
    void setTargetsMaker(std::function<void()> make) { m_makeOtherPanels = std::move(make); }

    void FormShow() override;
    bool RolledUp() const { return m_rolledUp; }

    // The roll toggle: 181 x 39 (only the title shows) and back to 181 x 319.
    void rollToggle();
    // One tick of the stay-on-top timer (StayOnTop): keeps the program's last active visible
    // panel in front, never taking the focus.
    void TimerTopTimer();
    void TrayIconDoubleClick();
    QTimer* timerTop() const;
    NotifyIcon* trayIcon() const { return m_trayIcon; }
    // The panel TimerTop and the tray icon's double click raise: the one last shown or
    // activated, or the launcher once that one has been hidden.
    QWidget* lastActivePanel() const;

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

private:
    void closePanel(QWidget* panel);
    void makeOtherPanels();
    void switchKeyboard(QWidget* keyboard);
    void exitProgram();

    const Panels& m_panels;
    std::function<void()> m_makeOtherPanels;
    bool m_rolledUp = false;
    StayOnTop* m_stayOnTop;
    NotifyIcon* m_trayIcon;
    bool m_painted = false;
};

}  // namespace dwell
