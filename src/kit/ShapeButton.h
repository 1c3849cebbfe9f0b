#pragma once
// The button every panel is built from: a painted shape (round rectangle, ellipse or plain
// rectangle) in a face colour, with a centred caption and an optional picture above it.
//
// The face colour is the whole delay-click feedback, so setColor repaints at once (also
// from inside a timer handler) and does nothing when the colour is already the same.

#include "base/Colors.h"
#include "kit/HoverControl.h"

#include <QPixmap>
#include <QString>

namespace dwell {

class ShapeButton : public HoverControl, public ColorTarget {
    Q_OBJECT
public:
    enum Shape { RoundRect, Ellipse, Rectangle };
    enum ShadeStyle { Highlight, Raised };
    // The colour it shows while the pointer is on it. KeepColor: its colour shows a state
    // (a latched modifier) and neither the pointer's arrival nor its leave touches it.
    enum class Hover { Yellow, Aqua, KeepColor };

    explicit ShapeButton(QWidget* parent = nullptr);

    void setShape(Shape shape);
    Shape shape() const { return m_shape; }
    void setShadeStyle(ShadeStyle style);
    ShadeStyle shadeStyle() const { return m_shadeStyle; }
    // The rounding of a RoundRect's corners, as a corner ellipse's diameter. 25 by default.
    void setRoundRectBias(int bias);
    int roundRectBias() const { return m_bias; }

    void setColor(TColor color) override;
    TColor color() const override { return m_color; }
    // The colour the face is dithered with towards its highlight; clWhite by default.
    void setDitherColor(TColor color);
    TColor ditherColor() const { return m_ditherColor; }
    // The caption's colour; clBlack by default.
    void setTextColor(TColor color);
    TColor textColor() const { return m_textColor; }

    void setCaption(const QString& caption);
    QString caption() const { return m_caption; }
    void setGlyph(const QPixmap& glyph);
    QPixmap glyph() const { return m_glyph; }
    void setWordWrap(bool on);
    bool wordWrap() const { return m_wordWrap; }
    // How far a rest on the button has gone, 0 to 1: a bar grows along its bottom edge,
    // below the caption. 0 shows none.
    void setDwellProgress(qreal fraction);
    qreal dwellProgress() const { return m_progress; }
    // The pointer came onto it: the hover colour.
    void showEntered(Hover hover);
    // The pointer left it: back to resting, with no progress bar.
    void showLeft(Hover hover, TColor resting);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QPainterPath facePath(const QRectF& rect) const;

    Shape m_shape = RoundRect;
    ShadeStyle m_shadeStyle = Highlight;
    int m_bias = 25;
    TColor m_color = color::clBtnFace;
    TColor m_ditherColor = color::clWhite;
    TColor m_textColor = color::clBlack;
    QString m_caption;
    QPixmap m_glyph;
    bool m_wordWrap = false;
    qreal m_progress = 0;
};

}  // namespace dwell
