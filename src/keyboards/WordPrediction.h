#pragma once
// Word prediction as the keyboards share it: one context and one set of engines for the
// full and the typing keyboard (only one of them shows at a time, and the text cursor does
// not move when the user changes keyboard), the options of [Prediction] in setting.ini,
// and the count of mouse presses that the program's own windows received, which tells a
// click elsewhere from one on a panel.

#include "predict/Prediction.h"

#include <QObject>

#include <memory>

namespace dwell {

class Settings;

namespace ini {
inline constexpr const char* Prediction = "Prediction";
inline constexpr const char* PredictionEnabled = "Enabled";
inline constexpr const char* PredictionCandidates = "Candidates";
inline constexpr const char* PredictionLearn = "Learn";
inline constexpr int DefaultCandidates = 5;
}  // namespace ini

class WordPrediction : public QObject {
    Q_OBJECT
public:
    // folder: where what is learned is kept (the user's data folder in the program, a
    // private temporary one in tests).
    WordPrediction(Platform& platform, LearnedFolder folder,
                   PredictionData data = PredictionData::system());
    ~WordPrediction() override;

    Prediction& prediction() { return m_prediction; }
    // Reads [Prediction] from the settings file (values outside their range are brought
    // into it) and applies it.
    const PredictionOptions& readOptions(const Settings& settings);
    unsigned ownPresses() const { return m_ownPresses; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Prediction m_prediction;
    unsigned m_ownPresses = 0;
};

}  // namespace dwell
