#pragma once
// TFormKfunction, the function keyboard: Esc, F1 to F12, Print Screen, Scroll Lock, the
// editing block, the arrows and Enter, the Start menu key, Copy, Cut and Paste, and a few
// system controls: shut down and restart (each after a question), the CD door, and the
// volume in steps of 5 %. Its buttons are the data of KfunctionKeys.h.
//
// The volume is the default output's, as the sound server has it: the panel reads it when it
// is created, at every show and again before every step, so a change made in any other mixer
// counts, and it writes only when Up or Dn acts. Neither starting nor ending the program
// changes what the user hears.

#include "keyboards/KeyboardPanel.h"
#include "keyboards/KfunctionKeys.h"

#include <cstdint>

namespace dwell {

class TimePanel;

namespace kfunction {
// Between a level in percent (0..100) and one channel of the wave-output volume
// (0..0xFFFF). Both round to the nearest, so a level written and read back is the same
// level.
uint16_t levelToWave(int level);
int waveToLevel(uint16_t wave);
}  // namespace kfunction

class TFormKfunction : public KeyboardPanel {
    Q_OBJECT
public:
    // showWebOpener shows the web-site opener (the WWW button).
    TFormKfunction(const PanelContext& context, std::function<void()> showWebOpener,
                   QWidget* parent = nullptr);

    void FormShow() override;
    void actOwn(int action, ShapeButton& button) override;

    // The two levels in percent, 0..100; PanelVolume shows the left one.
    int LeftVolume() const { return m_leftVolume; }
    int RightVolume() const { return m_rightVolume; }
    TimePanel* panelVolume() const { return m_panelVolume; }

    // Moves both levels by delta from the device's current volume, clamped to 0..100, and
    // sets both channels.
    void stepVolume(int delta);
    // Opens or closes the CD door; a failure shows the system's text in the error box.
    void cdDoor(CdDoor command);
    // Asks question; on OK asks the system to shut down or restart (flags of ExitWindowsEx).
    void askToEnd(const char* question, unsigned flags);

private:
    // Takes the device's current levels; when it cannot be read the panel keeps its own.
    void readVolume();
    void showVolume();

    // The levels before the device was ever read: full, as the panel always started.
    int m_leftVolume = 100;
    int m_rightVolume = 100;
    TimePanel* m_panelVolume = nullptr;
};

}  // namespace dwell
