#include "keyboards/Kfunction.h"

#include "base/Log.h"
#include "base/Messages.h"
#include "kit/BackgroundRequests.h"
#include "kit/QtColors.h"
#include "kit/TextPanel.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

namespace dwell {

namespace kfunction {

namespace {

constexpr int kWaveMax = 0xFFFF;

// The kinds of request, one at a time each, as the log names them.
constexpr const char* kSoundServerKind = "the sound server";
constexpr const char* kCdDriveKind = "the CD drive";
constexpr const char* kLoginManagerKind = "the login manager";

std::string within(std::chrono::milliseconds limit)
{
    return " within " + secondsText(limit);
}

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
    m_panelVolume = new TextPanel(this);
    m_panelVolume->setObjectName(QStringLiteral("PanelVolume"));
    m_panelVolume->setGeometry(kfunction::kPanelVolume);
    m_panelVolume->setColors(color::clYellow, color::clRed);
    m_panelVolume->setFont(panelFont());
    m_requests = new BackgroundRequests(platform(), this);
    // An answer that shows a box waits for the box open now; nothing stacks.
    m_requests->holdAnswersWhile([this] { return messages().boxOpen(); });
    // FormCreate: the level is unknown until the first show reads it. Not read here: the
    // panel is made at every start, and the sound server (and its library) is for the
    // first use of the volume, not for the start.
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
        return askToEnd(kfunction::kShutdown);
    case kfunction::Restart:
        return askToEnd(kfunction::kRestart);
    default:
        return KeyboardPanel::actOwn(action, button);
    }
}

std::optional<int> TFormKfunction::LeftVolume() const
{
    return m_levels ? std::optional<int>(m_levels->left) : std::nullopt;
}

std::optional<int> TFormKfunction::RightVolume() const
{
    return m_levels ? std::optional<int>(m_levels->right) : std::nullopt;
}

void TFormKfunction::FormShow()
{
    KeyboardPanel::FormShow();
    requestVolume(0);
}

void TFormKfunction::stepVolume(int delta)
{
    requestVolume(delta);
}

void TFormKfunction::requestVolume(int delta)
{
    using Reading = std::optional<Levels>;
    m_requests->start<Reading>(
        kfunction::kSoundServerKind, limits::kSoundServer,
        [services = platform().blockingServices(), delta]() -> Reading {
            uint32_t volume = 0;
            if (!services->waveOutGetVolume(volume))
                return std::nullopt;
            Levels levels{kfunction::waveToLevel(static_cast<uint16_t>(volume & 0xFFFF)),
                          kfunction::waveToLevel(static_cast<uint16_t>(volume >> 16))};
            if (delta == 0)
                return levels;
            levels = {std::clamp(levels.left + delta, 0, 100),
                      std::clamp(levels.right + delta, 0, 100)};
            // Both channels at once, each moved from its own level, so a balance the user
            // set stays.
            services->waveOutSetVolume(uint32_t{kfunction::levelToWave(levels.left)}
                                       | uint32_t{kfunction::levelToWave(levels.right)} << 16);
            return levels;
        },
        [this, delta](std::optional<Reading> answer) {
            m_levels = answer.value_or(std::nullopt);
            if (answer && !*answer)
                log::warning(log::Category::Panels,
                             std::string("the volume cannot be read")
                                 + (delta != 0 ? ", so it is not stepped" : ""));
            showVolume();
        },
        // A press while the showing's read or the last step waits is not lost: it follows.
        BackgroundRequests::WhenBusy::QueueOnce);
}

void TFormKfunction::showVolume()
{
    // "100%" is wider than the box in a sans-serif face; the box is tall enough for two lines.
    m_panelVolume->setText(m_levels ? QString::number(m_levels->left) + QStringLiteral("\n%")
                                    : QString::fromLatin1(kfunction::kVolumeUnknown));
}

void TFormKfunction::cdDoor(CdDoor command)
{
    m_requests->start<std::string>(
        kfunction::kCdDriveKind, limits::kCdDoor,
        [services = platform().blockingServices(), command] {
            return services->CdDoorCommand(command);
        },
        [this](std::optional<std::string> error) {
            const std::string text = error ? *error
                                           : sentence(std::string(kfunction::kCdDoorSilent)
                                                      + kfunction::within(limits::kCdDoor));
            if (text.empty())
                return;
            log::warning(log::Category::Panels, text);
            messages().showError(text);
        });
}

void TFormKfunction::askToEnd(const kfunction::EndOfSession& end)
{
    // While the last request waits the question is not asked again: OK could only be refused.
    if (m_requests->refuses(kfunction::kLoginManagerKind))
        return;
    if (!messages().askOkCancel(kfunction::kQuestionCaption, end.question))
        return;
    m_requests->start<std::string>(
        kfunction::kLoginManagerKind, limits::kLoginManager,
        [services = platform().blockingServices(), flags = end.flags] {
            return services->ExitWindowsEx(flags);
        },
        [this, failure = std::string(end.failure)](std::optional<std::string> why) {
            if (why && why->empty())
                return;
            const std::string text =
                sentence(failure + ": "
                         + (why ? *why : "no answer" + kfunction::within(limits::kLoginManager)));
            log::warning(log::Category::Panels, text);
            messages().showError(text);
        });
}

}  // namespace dwell
