#pragma once
// A short fade-in of a panel each time it is shown. It never delays the show, never blocks
// input and never touches the panel's logic; without a compositor it simply has no effect.

#include <QObject>

class QWidget;

namespace dwell {

class ShowHideAnimation : public QObject {
    Q_OBJECT
public:
    // Watches window; durationMs 0 switches the effect off.
    explicit ShowHideAnimation(QWidget* window, int durationMs = 150);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    int m_duration;
};

}  // namespace dwell
