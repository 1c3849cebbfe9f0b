#pragma once
// A drawn frame, raised or lowered. Transparent to the mouse, so that a press on it is a
// press on the panel's empty spot (the drag rule).

#include <QWidget>

class QPainter;

namespace dwell {

class Bevel : public QWidget {
    Q_OBJECT
public:
    enum Style { Raised, Lowered };

    // With fillParent the bevel covers its parent's whole client area and follows its size.
    Bevel(QWidget* parent, Style style, bool fillParent = false);

    Style style() const { return m_style; }
    void setStyle(Style style);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Style m_style;
};

// The two-tone edge of a bevel around r: light above and left when raised, shadow there
// when lowered. Every framed control draws its edge with this.
void drawBevelEdge(QPainter& p, const QRect& r, Bevel::Style style);

}  // namespace dwell
