#pragma once
// The base of every control that acts by a click or by resting the pointer on it: it reports
// the pointer's enter and leave, a press, and a click (press and release of the left button
// on the control). A press on it is the control's own, never a drag of its panel, and the
// keyboard focus always stays with the application the user types into.

#include <QWidget>

namespace dwell {

class HoverControl : public QWidget {
    Q_OBJECT
public:
    explicit HoverControl(QWidget* parent = nullptr);

    // Held down by the pointer right now (the pressed look).
    bool isDown() const { return m_down; }

signals:
    // A press and release of the left button on the control (a double click counts as a
    // click too: two quick activations must not be lost).
    void clicked();
    // The left button went down on the control.
    void pressed();
    void entered();
    void left();

protected:
    // Runs at a click, before clicked() is emitted (a check box flips here).
    virtual void onClick() {}

    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setDown(bool down);

    bool m_down = false;
};

}  // namespace dwell
