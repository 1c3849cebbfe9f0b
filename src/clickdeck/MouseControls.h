#pragma once
// The controls only the mouse-click panel has: its buttons that stay down until their action
// is done, the button groups that hold them, the labels with a shadow, the status box, and
// the oval picture that gives the panel its shape.

#include "base/Colors.h"
#include "kit/ShapeButton.h"

#include <QImage>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <vector>

namespace dwell {

// A shape button that reports a press of any mouse button, and that can be held down
// (sunken, caption in bold) after its click until the panel lets it up.
class MouseButton : public ShapeButton {
    Q_OBJECT
public:
    explicit MouseButton(QWidget* parent = nullptr);

    void setLatched(bool latched);
    bool latched() const { return m_latched; }
    // The caption's font, bold while held down, at the largest pixel size up to pixelSize at
    // which the caption fits the button. Call once the caption and geometry are set.
    void fitCaption(int pixelSize);

signals:
    // A mouse button, whichever, went down on it.
    void anyButtonPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_latched = false;
    int m_pixelSize = 11;
};

// A column of buttons that acts as a radio group: the button clicked stays down and the
// others of the group come up. A press on the group itself is the group's, never a drag of
// the panel.
class ButtonGroup : public QWidget {
    Q_OBJECT
public:
    explicit ButtonGroup(QWidget* parent = nullptr);

    void addButton(MouseButton* button);
    const std::vector<MouseButton*>& buttons() const { return m_buttons; }
    // Holds button down and lets the group's other buttons up.
    void press(MouseButton* button);
    // The colour shown between the buttons; none (the picture shows through) by default.
    void setColor(TColor color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::vector<MouseButton*> m_buttons;
    bool m_filled = false;
    TColor m_color = color::clBtnFace;
};

// A text drawn over whatever lies beneath, with a copy of it in a shadow colour offset
// below and to the right.
class ShadowLabel : public QWidget {
    Q_OBJECT
public:
    ShadowLabel(const QString& text, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setColors(const QColor& text, const QColor& shadow);
    void setShadowOffset(QPoint offset);
    QPoint shadowOffset() const { return m_offset; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_textColor;
    QColor m_shadowColor;
    QPoint m_offset{2, 2};
};

namespace mousepicture {
// The panel's background: an upright oval with a blue-to-white gradient and a thin light
// rim on a pure white ground, size kClientWidth x kClientHeight, drawn at a pixel ratio.
QImage draw(qreal dpr = 1.0);
// The pixels of picture (drawn at the ratio 1) that are not pure white: the panel's window
// region, in the panel's coordinates.
QRegion region(const QImage& picture);
}  // namespace mousepicture

}  // namespace dwell
