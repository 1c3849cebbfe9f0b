#pragma once
// The base of every control that acts by a click or by resting the pointer on it: it reports
// the pointer's arrival and leave, a press, and a click (press and release of the left
// button on the control). The pointer arrives only by moving onto the control: a panel that
// appears, moves or rolls under a still pointer puts the pointer inside its controls, and
// none of them may start acting for a user who did not move. So an enter that comes right
// after a panel appeared, moved or changed size, at the spot where the pointer stood then,
// does not count; the first motion inside does. A press on it is the control's own, never a
// drag of its panel, and the keyboard focus always stays with the application the user types
// into.

#include <QWidget>

namespace dwell {

class HoverControl : public QWidget {
    Q_OBJECT
public:
    explicit HoverControl(QWidget* parent = nullptr);

    // Held down by the pointer right now (the pressed look).
    bool isDown() const { return m_down; }

    // Where the pointer stands while a panel appears, moves or changes size: an enter there
    // is no move. The panels call the first form; tests give the spot.
    static void notePointerStill();
    static void notePointerStill(QPoint global);

signals:
    // A press and release of the left button on the control (a double click counts as a
    // click too: two quick activations must not be lost).
    void clicked();
    // The left button went down on the control.
    void pressed();
    // The pointer moved onto the control (its first motion inside it).
    void entered();
    // The pointer left the control (whether or not it moved while inside).
    void left();

protected:
    // Runs at a click, before clicked() is emitted (a check box flips here).
    virtual void onClick() {}

    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setDown(bool down);
    void arrive();

    bool m_down = false;
    bool m_inside = false;   // the pointer is over the control
    bool m_entered = false;  // ... and has moved there
};

}  // namespace dwell
