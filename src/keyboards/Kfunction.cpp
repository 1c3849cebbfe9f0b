#include "keyboards/Kfunction.h"

#include "base/Messages.h"
#include "kit/QtColors.h"
#include "kit/TimePanel.h"

#include <algorithm>

namespace dwell {

namespace kfunction {

namespace {

constexpr int kWaveMax = 0xFFFF;

}  // namespace

uint16_t levelToWave(int level)
{
    return static_cast<uint16_t>((std::clamp(level, 0, 100) * kWaveMax + 50) / 100);
}

int waveToLevel(uint16_t wave)
{
    return (wave * 100 + kWaveMax / 2) / kWaveMax;
}

}  // namespace kfunction

TFormKfunction::TFormKfunction(const PanelContext& context, std::function<void()> showWebOpener,
                               QWidget* parent)
    : KeyboardPanel(context, kfunction::kPlan, std::move(showWebOpener), parent)
{
    // A rest on them does one thing: a second door move or question needs a new rest.
    actOncePerRest({"OpenCD", "CloseCD", "shutdown", "restart"});
    m_panelVolume = new TimePanel(this);
    m_panelVolume->setObjectName(QStringLiteral("PanelVolume"));
    m_panelVolume->setGeometry(kfunction::kPanelVolume);
    m_panelVolume->setColors(color::clYellow, color::clRed);
    m_panelVolume->setFont(panelFont());
    // FormCreate: the levels start from the device's volume; nothing is written.
    readVolume();
    showVolume();
}

void TFormKfunction::actOwn(int action, ShapeButton& button)
{
    switch (action) {
    case kfunction::VolumeUp:
        return stepVolume(kfunction::kVolumeStep);
    case kfunction::VolumeDown:
        return stepVolume(-kfunction::kVolumeStep);
    case kfunction::OpenCd:
        return cdDoor(CdDoor::Open);
    case kfunction::CloseCd:
        return cdDoor(CdDoor::Close);
    case kfunction::Shutdown:
        return askToEnd(kfunction::kShutdownQuestion, EWX_SHUTDOWN);
    case kfunction::Restart:
        return askToEnd(kfunction::kRestartQuestion, EWX_REBOOT);
    default:
        return KeyboardPanel::actOwn(action, button);
    }
}

void TFormKfunction::FormShow()
{
    KeyboardPanel::FormShow();
    readVolume();
    showVolume();
}

void TFormKfunction::readVolume()
{
    uint32_t volume = 0;
    if (!platform().waveOutGetVolume(volume))
        return;
    m_leftVolume = kfunction::waveToLevel(static_cast<uint16_t>(volume & 0xFFFF));
    m_rightVolume = kfunction::waveToLevel(static_cast<uint16_t>(volume >> 16));
}

void TFormKfunction::showVolume()
{
    // "100%" is wider than the box in a sans-serif face; the box is tall enough for two lines.
    m_panelVolume->setText(QString::number(m_leftVolume) + QStringLiteral("\n%"));
}

void TFormKfunction::stepVolume(int delta)
{
    readVolume();
    m_leftVolume = std::clamp(m_leftVolume + delta, 0, 100);
    m_rightVolume = std::clamp(m_rightVolume + delta, 0, 100);
    // Both channels at once, each moved from its own level, so a balance the user set stays.
    platform().waveOutSetVolume(uint32_t{kfunction::levelToWave(m_leftVolume)}
                                | uint32_t{kfunction::levelToWave(m_rightVolume)} << 16);
    showVolume();
}

void TFormKfunction::cdDoor(CdDoor command)
{
    const std::string error = platform().CdDoorCommand(command);
    if (!error.empty())
        messages().showError(error);
}

void TFormKfunction::askToEnd(const char* question, unsigned flags)
{
    // A refused request is silent: whether to grant it is the login manager's decision.
    if (messages().askOkCancel(kfunction::kQuestionCaption, question))
        platform().ExitWindowsEx(flags);
}

}  // namespace dwell
