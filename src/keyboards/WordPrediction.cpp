#include "keyboards/WordPrediction.h"

#include "settings/Settings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QWindow>

#include <algorithm>

namespace dwell {

WordPrediction::WordPrediction(Platform& platform, LearnedFolder folder, PredictionData data)
    : m_prediction(platform, std::move(folder), std::move(data))
{
    m_prediction.setOwnPresses([this] { return m_ownPresses; });
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

WordPrediction::~WordPrediction()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

const PredictionOptions& WordPrediction::readOptions(const Settings& settings)
{
    PredictionOptions o;
    o.enabled = settings.readInteger(ini::Prediction, ini::PredictionEnabled, 1) != 0;
    o.candidates = std::clamp(
        settings.readInteger(ini::Prediction, ini::PredictionCandidates, ini::DefaultCandidates), 1,
        8);
    o.learn = settings.readInteger(ini::Prediction, ini::PredictionLearn, 1) != 0;
    m_prediction.setOptions(o);
    return m_prediction.options();
}

bool WordPrediction::eventFilter(QObject* watched, QEvent* event)
{
    // A press reaches the window first and then each widget it is passed to: counted once,
    // at the window, for the buttons the platform counts (not the wheel).
    if (event->type() == QEvent::MouseButtonPress && qobject_cast<QWindow*>(watched)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton || mouse->button() == Qt::MiddleButton
            || mouse->button() == Qt::RightButton)
            ++m_ownPresses;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace dwell
