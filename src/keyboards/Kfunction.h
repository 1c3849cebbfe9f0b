#pragma once
// TFormKfunction, the function keyboard: Esc, F1 to F12, Print Screen, Scroll Lock, the
// editing block, the arrows and Enter, the Start menu key, Copy, Cut and Paste, and a few
// system controls: shut down and restart (each after a question), the CD door, and the
// volume in steps of 5 %. Its buttons are the data of KfunctionKeys.h.
//
// The volume is the default output's, as the sound server has it: the panel reads it at every
// show and again in every step, so a change made in any other mixer counts, and it writes only
// when Up or Dn acts. Neither starting nor ending the program changes what the user hears, and
// the sound server is not asked at start at all. The box shows "--" while the level is
// unknown: before the first read, and whenever a read fails.
//
// The volume, the CD door, shut down and restart wait on something outside the program (the
// sound server, the drive, the login manager): they run off the user-interface thread
// (BackgroundRequests), one request of each kind at a time, so the keys keep typing while one
// waits. A volume press made meanwhile follows it (one at most); a door, shut down or restart
// press is refused. A failure or a time-out of the door, shut down or restart says so in the
// error box; the volume box says "--".

#include "keyboards/KeyboardPanel.h"
#include "keyboards/KfunctionKeys.h"

#include <cstdint>
#include <optional>

namespace dwell {

class BackgroundRequests;
class TextPanel;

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

    // The two levels in percent, 0..100, as last read or written; nullopt while unknown.
    // PanelVolume shows the left one.
    std::optional<int> LeftVolume() const;
    std::optional<int> RightVolume() const;
    TextPanel* panelVolume() const { return m_panelVolume; }
    BackgroundRequests& requests() const { return *m_requests; }

    // Moves both levels by delta from the device's current volume, clamped to 0..100, and
    // sets both channels. A device whose level cannot be read is not set.
    void stepVolume(int delta);
    // Opens or closes the CD door; a failure shows the system's text in the error box.
    void cdDoor(CdDoor command);
    // Asks the question; on OK asks the system to shut down or restart.
    void askToEnd(const kfunction::EndOfSession& end);

private:
    struct Levels {
        int left, right;
    };
    // Reads the device's levels (and, for a step, sets them moved by delta) off this thread.
    void requestVolume(int delta);
    void showVolume();

    std::optional<Levels> m_levels;
    TextPanel* m_panelVolume = nullptr;
    BackgroundRequests* m_requests = nullptr;
};

}  // namespace dwell
